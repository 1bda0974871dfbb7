#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

void Kelvo_GUIMenu_System::Initialise() {}
void Kelvo_GUIMenu_System::Reset() {}
void Kelvo_GUIMenu_System::Shutdown() {}

bool Kelvo_GUIMenu_System::LoadMenuText(const char* szStem, u32, s32 iLanguage, bool)
{
	const char* szCode = iLanguage <= 0 ? Kelvo_LocalisedText::GetTwoCharCodeForCurLang()
										: Kelvo_LocalisedText::GetTwoCharCodeForLang(Kelvo_LocalisedText_Language(iLanguage));
	char acPath[256];
	Kelvo_PrintfToBfr(acPath, "Misc\\Menu\\%s_%s.klvBE", sizeof(acPath), true, szStem, szCode);
	return Kelvo_ChunkLoading_System::LoadKelvoFile(acPath, nullptr);
}
