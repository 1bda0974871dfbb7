// One in-game frame: the requests raised since the last frame, the game time scale, every system in
// a fixed order, the local players' control data, then the frame's drawing and sound.
//
// Every walk over the local players holds their list's iteration count, so that a player deleted
// meanwhile is only marked and freed when the walk ends.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
typedef Vand_Game_Core Core;
typedef Kelvo_Hashed_List_It<Vand_Player> PlayerIt;

void AdvanceLevelTimer() { Core::s_fLevelTimer += Kelvo_Timers::s_fGameTime; }

// A load applied with the loading-checkpoint flag held, so that the players connecting during it keep
// the characters the save gave them.
void LoadWithCheckpointFlag(bool bMidLevel)
{
	Core::Report(bMidLevel ? "Vand_LoadAndSave::DoLoad(mid-level)" : "Vand_LoadAndSave::DoLoad(level start)");
	Core::g_bIsLoadingCheckpointData = true;
	Vand_LoadAndSave::DoLoad(bMidLevel);
	Core::g_bIsLoadingCheckpointData = false;
}

// The mini-games go back to their level-start save.
void ActOnCheckpoint()
{
	if (!Core::s_bRequestCheckpoint)
		return;
	Core::s_bRequestCheckpoint = false;
	LoadWithCheckpointFlag(!Vand_Settings::IsMiniGame());
}

void ActOnRestart()
{
	if (!Core::s_bRequestRestart)
		return;
	Core::s_bRequestRestart = false;
	Core::Report("Vand_Score_System::RequestRestart");
	Vand_Score_System::RequestRestart();
	LoadWithCheckpointFlag(false);
}

// The new scale is the game time of the next frame. A positive scale set from the console survives
// until the next pause.
void SetGameTimeScale()
{
	if (Core::IsPaused() || Kelvo_GUIMenu_System::IsMenuPageHashActive(Vand_Menus::kuEpisodeCompletePageID) ||
		Kelvo_GUIMenu_System::IsMenuPageHashActive(Vand_Menus::kuEpisodeFailedPageID))
		Kelvo_Timers::s_fGameTimeScale = 0.0f;
	else if (Kelvo_Timers::s_fGameTimeScale <= 0.0f)
		Kelvo_Timers::s_fGameTimeScale = 1.0f;
}

// A skip resets every control, so nothing later in the frame sees the press.
void SkipCutscene()
{
	if (!Kelvo_Render::s_bCutsceneHasCameraControl)
		return;
	for (PlayerIt xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		if (!xIt.GetCurrent()->IsControlOn(Vand_Player::CONTROL_MENU_OK))
			continue;
		Core::Report("Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes");
		if (Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f))
		{
			Kelvo_ControlManager::ResetAllControlMapValues();
			Kelvo_Dialogue_System::StopAll();
		}
	}
}

// Paused cutscenes stand still.
void UpdateCutscenes()
{
	if (Kelvo_Timers::s_fGameTimeScale > 0.0f)
		Kelvo_Cutscene_System::Update();
}

void UpdateControlData()
{
	PlayerIt xIt(Vand_Player::s_xList);
	if (xIt.Done())
		return;
	Kelvo_Network::BeginClientToServerUpdates();
	for (; !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->Update();
	Kelvo_Network::EndClientToServerUpdates();
}

// A mini-game asks the score whether it is over (a hot-seat game may pass to the next player); a
// story level opens its episode-end menus, won first.
void ActOnWinAndFail()
{
	if ((Core::s_bRequestWin || Core::s_bRequestFail) && Vand_Settings::IsMiniGame())
	{
		Core::Report("Vand_Score_System::RequestWinFail");
		if (Vand_Score_System::RequestWinFail(Core::s_bRequestWin))
		{
			Core::Report("Vand_Menus::OpenWiiMomentGameOverMenu");
			Vand_Menus::OpenWiiMomentGameOverMenu();
		}
		else
		{
			Core::Report("Vand_Menus::OpenWiiMomentNextPlayerMenu");
			Vand_Menus::OpenWiiMomentNextPlayerMenu();
		}
		Core::s_bRequestWin = Core::s_bRequestFail = false;
	}
	if (Core::s_bRequestWin)
	{
		Vand_Settings::GetPlayerProfile(0)->SetLevelActualTime(Core::s_fLevelTimer);
		Core::Report("Vand_Menus::OpenEpisodeCompleteMenu");
		Vand_Menus::OpenEpisodeCompleteMenu();
		Core::s_bRequestWin = false;
	}
	if (Core::s_bRequestFail)
	{
		Core::Report("Vand_Menus::OpenEpisodeFailedMenu");
		Vand_Menus::OpenEpisodeFailedMenu();
		Core::s_bRequestFail = false;
	}
}

// While the pause menu is open the request keeps its value; otherwise every pause press opens it, in
// list order. The front-end level is all menus and nothing to pause: the in-game pause menu, whose
// choices only mean something in a level, never opens there.
void ActOnPause()
{
	if (Vand_Menus::IsPauseMenuOpen())
		return;
	Core::s_bRequestPause = false;
	if (Vand_Core::IsFrontEndLevel(Vand_Settings::s_acLevelName))
		return;
	for (PlayerIt xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_Player* pxPlayer = xIt.GetCurrent();
		if (!pxPlayer->GetControlData().IsSet(Vand_Player_ControlData::kuPause))
			continue;
		Core::s_bRequestPause = true;
		Core::Report(pxPlayer->GetLocalPlayerIndex() == 0 ? "Vand_Menus::OpenPauseMenu(0)" : "Vand_Menus::OpenPauseMenu(1)");
		Vand_Menus::OpenPauseMenu(u32(pxPlayer->GetLocalPlayerIndex()));
		Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_GAME_PAUSE);
	}
}

// Holding the objectives control keeps the game paused and the page open.
void ActOnObjectives()
{
	Core::s_bRequestObjectives = false;
	for (PlayerIt xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		if (!xIt.GetCurrent()->GetControlData().IsObjectivesSet())
			continue;
		Core::s_bRequestObjectives = true;
		const u32 uPage = Kelvo_GUIMenu_System::FindMenuPageByID(Core::kuObjectivesPageID) ? Core::kuObjectivesPageID
																						   : Core::kuObjectivesFallbackPageID;
		Core::Report("OpenObjectivesPage");
		Kelvo_GUIMenu_System::OpenMenuPage(uPage, true, true);
	}
}

void ProcessPendingPlayerChange()
{
	if (Core::g_ePendingPlayerChange != PENDINGPLAYERCHANGE_NONE)
		Vand_Game_Core_Steps::ProcessPlayerChange();
}

const Kelvo_Core::Step s_axFrame[] = {
	{"s_fLevelTimer += game time", AdvanceLevelTimer},
	{"Checkpoint", ActOnCheckpoint},
	{"Restart", ActOnRestart},
	{"ProcessPlayerChange", ProcessPendingPlayerChange},
	{"SetGameTimeScale", SetGameTimeScale},
	{"Kelvo_Input::Update", Kelvo_Input::Update},
	{"Kelvo_ControlManager::Update", Kelvo_ControlManager::Update},
	{"Kelvo_Network::Update", Kelvo_Network::Update},
	{"SkipCutscene", SkipCutscene},
	{"Kelvo_Cutscene_System::Update", UpdateCutscenes},
	{"Kelvo_Entity_System::Update", static_cast<void (*)()>(Kelvo_Entity_System::Update)},
	{"Kelvo_Teleport_System::Update", Kelvo_Teleport_System::Update},
	{"Quor_System::Update", Quor_System::Update},
	{"Kelvo_SpecialFX_System::Update", Kelvo_SpecialFX_System::Update},
	{"Kelvo_Physics_System::Update", Kelvo_Physics_System::Update},
	{"Vand_PlayerProfileLoadAndSave::Platform_Update", Vand_PlayerProfileLoadAndSave::Platform_Update},
	{"Kelvo_GUIMenu_System::Update", Kelvo_GUIMenu_System::Update},
	{"Vand_HUD::Update", Vand_HUD::Update},
	{"UpdateControlData", UpdateControlData},
	{"WinAndFail", ActOnWinAndFail},
	{"Pause", ActOnPause},
	{"Objectives", ActOnObjectives},
	{"Kelvo_CommandConsole::Update", Kelvo_CommandConsole::Update},
	{"Vand_DebugInfo_System::Update", Vand_DebugInfo_System::Update},
	{"Kelvo_Network::EndOfFrameUpdate", Kelvo_Network::EndOfFrameUpdate},
	{"Vand_Game_Core::Render", Vand_Game_Core::Render},
	{"Kelvo_Sound_System::Update", Kelvo_Sound_System::Update},
};
} // namespace

const Kelvo_Core::StepTable& Vand_Game_Core_Steps::FrameSteps()
{
	static const Kelvo_Core::StepTable s_xTable(s_axFrame);
	return s_xTable;
}
