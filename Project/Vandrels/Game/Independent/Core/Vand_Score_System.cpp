#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"

#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

s32 Vand_Score_System::s_iCurrentHotSeatPlayer = 0;

void Vand_Score_System::Initialise() { s_iCurrentHotSeatPlayer = 0; }

void Vand_Score_System::RequestRestart()
{
	Initialise();
	Vand_Game_Core::ResetForceEnableControls();
}

bool Vand_Score_System::RequestWinFail(bool)
{
	const VAND_GAMETYPES eType = Vand_Settings::s_eGameType;
	if (eType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS || eType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING)
	{
		++s_iCurrentHotSeatPlayer;
		if (s_iCurrentHotSeatPlayer < s32(Vand_Settings::s_uNumberOfLocalPlayers))
			return false;
		--s_iCurrentHotSeatPlayer;
		return true;
	}
	if (Vand_Settings::IsMiniGame(eType))
		s_iCurrentHotSeatPlayer = 0;
	return true;
}

void Vand_Score_System::AddScoreToActivePlayer(s32) {}

void Vand_Score_System::ProcessMessage(const Vand_Msg_Add_Score*) {}
