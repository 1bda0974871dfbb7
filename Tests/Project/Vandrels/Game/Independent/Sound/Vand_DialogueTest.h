#pragma once
// Dialogue for the game's tests: the dialogue system's playbacks, and a speaker's global event for every
// action ("<speaker>_global_<action>"), each of one line with no sample whose subtitle keeps it playing
// for ten seconds. Forgetting it shuts the playbacks down and deletes every dialogue record; the
// character table is the game's again.
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

#include <string>

inline Kelvo_Dialogue_Event* Vand_DialogueTest_MakeEvent(const std::string& xName)
{
	if (Kelvo_Dialogue_Event* pxEvent = Kelvo_Dialogue_System::FindEvent(Kelvo_GetHashID(xName.c_str())))
		return pxEvent;
	Kelvo_Dialogue_Line* pxLine = Kelvo_Dialogue_Storage::s_xHandler.FindLine(Kelvo_GetHashID("test_long_line"));
	if (!pxLine)
	{
		pxLine = new Kelvo_Dialogue_Line("test_long_line");
		pxLine->m_fSoundLength = 10.0f;
		pxLine->SetText(new char16_t[2]{u'.', 0});
	}
	auto* pxEvent = new Kelvo_Dialogue_Event(xName.c_str());
	pxEvent->m_ePlaybackType = KELVO_DPT_ALLSEQUENTIAL;
	pxEvent->AllocateItems(1);
	pxEvent->m_xPlayableList[0] = pxLine;
	return pxEvent;
}

inline void Vand_DialogueTest_Start(const char* szSpeaker)
{
	Kelvo_Dialogue_System::Initialise();
	Vand_Dialogue_Manager::ResetForNewLevel();
	for (u32 i = 0; i < VAND_DIALOGUE_NUMACTIONNAMES; ++i)
		Vand_DialogueTest_MakeEvent(std::string(szSpeaker) + "_global_" + Vand_Dialogue_Manager::GetActionString(i));
}

inline void Vand_DialogueTest_Forget()
{
	Vand_Dialogue_Manager::ResetForNewLevel();
	Kelvo_Dialogue_System::Shutdown();
	Vand_Dialogue_Manager::s_pxCharacterRows = g_axVAND_DIALOGUE_CHARACTERNAMEMAPPINGS;
	Vand_Dialogue_Manager::s_iNumCharacterRows = 81;
}
