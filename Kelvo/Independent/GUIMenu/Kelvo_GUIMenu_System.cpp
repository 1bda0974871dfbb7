#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

Kelvo_GUIMenu_System::ExternalMessageCallback Kelvo_GUIMenu_System::s_pfnExternalMessageCallback = nullptr;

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

void Kelvo_GUIMenu_System::Update() {}
void Kelvo_GUIMenu_System::Render() {}

bool Kelvo_GUIMenu_System::OpenMenuPage(u32, bool, bool) { return false; }
bool Kelvo_GUIMenu_System::CloseMenuPage(u32) { return false; }
bool Kelvo_GUIMenu_System::DestroyMenuPage(u32, bool) { return false; }
void Kelvo_GUIMenu_System::DestroyAllMenuPages() {}
bool Kelvo_GUIMenu_System::IsMenuPageHashActive(u32) { return false; }
u32 Kelvo_GUIMenu_System::GetFocusedMenuByID() { return 0; }
void Kelvo_GUIMenu_System::SetFocusedMenuByID(u32) {}
Kelvo_GUIMenu_Page* Kelvo_GUIMenu_System::FindMenuPageByID(u32) { return nullptr; }

void Kelvo_GUIMenu_System::RegisterExternalMessageCallback(ExternalMessageCallback pfnCallback)
{
	s_pfnExternalMessageCallback = pfnCallback;
}
