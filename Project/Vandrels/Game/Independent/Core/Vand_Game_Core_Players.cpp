// The level's local players and engine cameras, made afresh at the level start and at a restore.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

void Vand_Game_Core_Steps::ResetCameras()
{
	for (s32 i = 0; i < Kelvo_Camera::GetNumberOfCameras(); ++i)
	{
		Kelvo_Camera::SetCameraIndex(u32(i));
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, 0.0f, 0.0f));
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	}
	Kelvo_Camera::SetCameraIndex(0);
}

// One remote passes between the players of the wings and bowling mini-games, so one local player
// plays them whatever the settings say.
void Vand_Game_Core_Steps::CreateLocalPlayers()
{
	const VAND_GAMETYPES eType = Vand_Settings::s_eGameType;
	const bool bHotSeat = eType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS || eType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING;
	const u32 uNumPlayers = bHotSeat ? 1 : Vand_Settings::s_uNumberOfLocalPlayers;
	for (u32 i = 0; i < uNumPlayers; ++i)
	{
		Vand_Player* pxPlayer = new Vand_Player(Vand_Game_Core::kuFirstLocalPlayerGuid + i);
		pxPlayer->SetLocalPlayerIndex(i);
		pxPlayer->SendPlayerConnectedMsg();
	}
}

void Vand_Game_Core_Steps::DestroyLocalPlayers()
{
	for (Kelvo_Hashed_List_It<Vand_Player> xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
		delete xIt.GetCurrent();
}
