#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"

#include <algorithm>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_StaticMessage_System.h"
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Project/Vandrels/Game/Independent/Physics/Vand_Physics.h"

VAND_GAMESTATE_ID Vand_Core::s_eGameState = VAND_GAMESTATE_VOID;
VAND_GAMESTATE_ID Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
bool Vand_Core::s_bReadyToQuit = false;
bool Vand_Core::s_bStartedFromDevMenu = false;

namespace
{
constexpr u32 kuPathBufferSize = 128;
constexpr u32 kuTransitionPathSize = 256;
constexpr const char* kszFrontEndName = "Frontend";

void InitialiseLanguage() { Kelvo_LocalisedText::Initialise(Vand_Core::Platform_GetLanguage()); }
void InstallChunkParser()
{
	SetProjectSpecificChunkParser(Vand_ChunkLoading_System::ParseChunk, Vand_ChunkLoading_System::ParseChunkInPlace);
}
void InstallMetaGuidDelivery()
{
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = Vand_Entity_System::DeliverMessageToMetaGUID;
}
void InstallTeleportHook() { Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity = Vand_Entity_System::TeleportServerEntity; }
void InstallStaticMessageFilter()
{
	Kelvo_StaticMessage_System::SetMessageFilterCallback(Vand_StaticMessage_System::MessageFilterCallback);
}
void InstallAttractionHook()
{
	Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity = Vand_Entity_System::SendAttractionPulseToMetaGUID;
}
void InstallExtentsHandler()
{
	Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
}
void InstallDefaultPolyFlags()
{
	Kelvo_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback(Vand_Physics::GetDefaultFlagsOfPolysToIgnore);
}
void LoadGoals() { LoadKelvoFile("Misc\\Goals_en.klvBE"); }
void LoadCommon() { LoadKelvoFile("Misc\\common.klv"); }
// The message layer's shutdown frees its pool; without a pool there is nothing to end.
void ShutdownMessageLayer()
{
	if (Kelvo_Network::IsInitialised())
		Kelvo_Network::Shutdown();
}

const Kelvo_Core::Step s_axEarlyInitialise[] = {
	{"Kelvo_LocalisedText::Initialise", InitialiseLanguage},
	{"SetProjectSpecificChunkParser", InstallChunkParser},
	{"Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity", InstallMetaGuidDelivery},
	{"Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity", InstallTeleportHook},
	{"Kelvo_ServerNode_GamesceneAttractor::s_pfnProjectAttractServerEntity", InstallAttractionHook},
	{"Kelvo_StaticMessage_System::SetMessageFilterCallback", InstallStaticMessageFilter},
	{"Vand_Core::Platform_EarlyInitialise", Vand_Core::Platform_EarlyInitialise},
};

const Kelvo_Core::Step s_axLateInitialise[] = {
	{"Vand_Core::Platform_LateInitialise", Vand_Core::Platform_LateInitialise},
	{"Kelvo_Dynamic_Extents::SetExtentsHandler", InstallExtentsHandler},
	{"Kelvo_Physics_Object::SetDefaultFlagsOfPolysToIgnoreCallback", InstallDefaultPolyFlags},
	{"Vand_LoadAndSave::Initialise", Vand_LoadAndSave::Initialise},
	{"LoadKelvoFile(Misc\\Goals_en.klvBE)", LoadGoals},
	{"LoadKelvoFile(Misc\\common.klv)", LoadCommon},
	{"Vand_ThoughtBubble::SetupStatics", Vand_ThoughtBubble::SetupStatics},
	{"Vand_HUD::Initialise", Vand_HUD::Initialise},
	{"Vand_HUD_System::Initialise", Vand_HUD_System::Initialise},
	{"Vand_PlayerUpgrades::Initialise", Vand_PlayerUpgrades::Initialise},
	{"Vand_Settings::Initialise", Vand_Settings::Initialise},
};

const Kelvo_Core::Step s_axShutdown[] = {
	{"Vand_LoadAndSave::Shutdown", Vand_LoadAndSave::Shutdown},
	{"Kelvo_Network::Shutdown", ShutdownMessageLayer},
	{"Vand_HUD::Shutdown", Vand_HUD::Shutdown},
	{"Vand_HUD_System::Shutdown", Vand_HUD_System::Shutdown},
};

const Kelvo_Core::StepTable s_axSequences[VAND_CORE_SEQUENCE_COUNT] = {
	s_axEarlyInitialise,
	s_axLateInitialise,
	s_axShutdown,
};

Kelvo_Core::StepObserver s_pfnStepObserver = nullptr;

// The settings' level path from a name and the level extension, printed into a buffer of uBufferSize
// characters; the settings keep 63 of them.
template <u32 uBufferSize> void SetLevelPath(const char* szFormat, const char* szName)
{
	char acPath[uBufferSize];
	Kelvo_PrintfToBfr(acPath, szFormat, uBufferSize, true, szName, Vand_Core::Platform_GetLevelExtension());
	Vand_Settings::SetLevelName(acPath);
}

// The short name of a level path: what follows its first backslash, up to the first dot or the end;
// empty for a path without a backslash.
void GetShortName(const char* szPath, char (&acShortName)[Vand_Settings::kuLevelNameSize])
{
	acShortName[0] = '\0';
	const char* szSlash = std::strchr(szPath, '\\');
	if (!szSlash)
		return;
	const size_t uLength = std::min(std::strcspn(szSlash + 1, "."), sizeof(acShortName) - 1);
	std::memcpy(acShortName, szSlash + 1, uLength);
	acShortName[uLength] = '\0';
}

// A mini-game's short name chooses its game type by its fourth character; any other character leaves
// the type as it was.
void ChooseMiniGameType(char cType)
{
	switch (cType)
	{
	case 's':
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_SUPERFOOD;
		break;
	case 'c':
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_CATAPULT;
		break;
	case 'j':
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
		break;
	case 't':
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING;
		break;
	default:
		break;
	}
}
} // namespace

const Kelvo_Core::Step* Vand_Core::GetSteps(VAND_CORE_SEQUENCE eSequence, u32& ruCount)
{
	ruCount = s_axSequences[eSequence].m_uCount;
	return s_axSequences[eSequence].m_pxSteps;
}

void Vand_Core::SetStepObserver(Kelvo_Core::StepObserver pfnObserver) { s_pfnStepObserver = pfnObserver; }

void Vand_Core::RunSequence(VAND_CORE_SEQUENCE eSequence) { Kelvo_Core::RunSteps(s_axSequences[eSequence], s_pfnStepObserver); }

void Vand_Core::EarlyInitialise() { RunSequence(VAND_CORE_SEQUENCE_EARLY_INITIALISE); }
void Vand_Core::LateInitialise() { RunSequence(VAND_CORE_SEQUENCE_LATE_INITIALISE); }
void Vand_Core::Shutdown() { RunSequence(VAND_CORE_SEQUENCE_SHUTDOWN); }

void Vand_Core::RequestState(VAND_GAMESTATE_ID eState) { s_ePendingGameState = eState; }

void Vand_Core::CheckForStateChange()
{
	if (s_ePendingGameState == s_eGameState)
		return;
	LeaveState(s_eGameState);
	EnterState(s_ePendingGameState);
	s_eGameState = s_ePendingGameState;
}

// Leaving a level ends it and then the message layer it ran on; leaving the front end forgets any
// transition it had set up.
void Vand_Core::LeaveState(VAND_GAMESTATE_ID eState)
{
	if (eState == VAND_GAMESTATE_IN_GAME)
	{
		Vand_Game_Core::Shutdown();
		ShutdownMessageLayer();
	}
	else if (eState == VAND_GAMESTATE_FRONT_END_DEVELOPMENT)
	{
		Vand_Settings::SetPendingLevelName("");
		Vand_DevelopmentFrontEnd::Shutdown();
	}
}

// A level starts on a reset engine with a fresh message layer: a server and two local players on one
// machine. Vand_Game_Core::Initialise returns when the level is ready.
void Vand_Core::EnterState(VAND_GAMESTATE_ID eState)
{
	if (eState == VAND_GAMESTATE_IN_GAME)
	{
		Kelvo_Core::Reset();
		Kelvo_Network::Initialise(false, true, Vand_Server::MessageHandler, Vand_Client::MessageHandler, 2, 2, 1,
								  nullptr);
		Vand_Game_Core::Initialise();
	}
	else if (eState == VAND_GAMESTATE_FRONT_END_DEVELOPMENT)
		Vand_DevelopmentFrontEnd::Initialise();
}

bool Vand_Core::MainLoop()
{
	CheckForStateChange();
	switch (s_eGameState)
	{
	case VAND_GAMESTATE_VOID:
		s_ePendingGameState = VAND_GAMESTATE_FRONT_END_DEVELOPMENT;
		break;
	case VAND_GAMESTATE_IN_GAME:
		ExecuteState_InGame();
		break;
	case VAND_GAMESTATE_SHUTTING_DOWN:
		s_bReadyToQuit = true;
		break;
	case VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST:
		s_ePendingGameState = VAND_GAMESTATE_IN_GAME;
		break;
	case VAND_GAMESTATE_TRANSITION:
		ExecuteState_Transition();
		break;
	case VAND_GAMESTATE_FRONT_END_DEVELOPMENT:
		UpdateFrontEnd();
		break;
	default:
		break;
	}
	Kelvo_Timers::HandlePrimaryTimer();
	return !s_bReadyToQuit;
}

void Vand_Core::UpdateFrontEnd()
{
	if (Vand_DevelopmentFrontEnd::Update() && !Vand_DevelopmentFrontEnd::s_bQuitRequested)
	{
		s_bStartedFromDevMenu = true;
		s_ePendingGameState = VAND_GAMESTATE_IN_GAME;
	}
	else if (Vand_DevelopmentFrontEnd::s_bQuitRequested)
		s_ePendingGameState = VAND_GAMESTATE_SHUTTING_DOWN;
}

// Exit and continue wait while a save is being written, their flags staying set; both empty the
// carried state, so the next level starts with the characters' own defaults. Continue is looked at
// after exit, so when both are set it wins.
void Vand_Core::ExecuteState_InGame()
{
	if (Vand_Game_Core::HasLevelFileFailed())
	{
		LeaveUnreadLevel();
		return;
	}
	Vand_Game_Core::Update();
	if (Vand_Game_Core::s_bRequestExit && !Vand_LoadAndSave::IsBusy())
		Exit();
	if (Vand_Game_Core::s_bRequestContinue && !Vand_LoadAndSave::IsBusy())
	{
		Vand_Settings::s_xTransitionData.Clear();
		SetLevelPath<kuPathBufferSize>("%s%s", Vand_Menus::GetLevelToGotoNext(Vand_Settings::s_acLevelName));
		s_ePendingGameState = VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST;
	}
}

// Back to where the level was started from: the development front end, or the front-end level, whose
// start opens the game's menus; a level started from the console leaves development mode here, as
// the development front end's "OK THEN" does, so that it returns to the menus as any other level.
void Vand_Core::Exit()
{
	Vand_Settings::s_xTransitionData.Clear();
	if (s_bStartedFromDevMenu)
	{
		s_ePendingGameState = VAND_GAMESTATE_FRONT_END_DEVELOPMENT;
		return;
	}
	SetLevelPath<kuPathBufferSize>("envs\\%s%s", kszFrontEndName);
	Vand_Menus::s_bDevMode = false;
	s_ePendingGameState = VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST;
}

bool Vand_Core::IsFrontEndLevel(const char* szLevelName)
{
	char acShortName[Vand_Settings::kuLevelNameSize];
	GetShortName(szLevelName, acShortName);
	return std::strlen(acShortName) == std::strlen(kszFrontEndName) &&
		   Kelvo_StringUtil::StartsWith(acShortName, kszFrontEndName, true);
}

// A level whose file could not be read has nothing to play: before its first frame it is left as a
// quit leaves it (the load log names the file). The front end's own file missing leaves the game
// nowhere to go: it stops with a line saying so.
void Vand_Core::LeaveUnreadLevel()
{
	if (!s_bStartedFromDevMenu && IsFrontEndLevel(Vand_Settings::s_acLevelName))
	{
		Platform_StopWithoutFrontEnd(Vand_Settings::s_acLevelName);
		return;
	}
	Exit();
}

// Drawn twice so that both display buffers show it.
void Vand_Core::ExecuteState_Transition()
{
	DrawTransitionScreen();
	DrawTransitionScreen();
	ChooseTransitionLevel();
	s_ePendingGameState = VAND_GAMESTATE_IN_GAME;
}

// Entering a mini-game ("wm..."): the level being left is where the game returns afterwards. Leaving
// one: the level entered again is restored from its saved checkpoint, in the normal game. Any other
// transition has nothing pending afterwards.
void Vand_Core::ChooseTransitionLevel()
{
	char acPending[Vand_Settings::kuLevelNameSize];
	std::memcpy(acPending, Vand_Settings::s_szPendingLevelName, sizeof(acPending));
	char acCurrentShortName[Vand_Settings::kuLevelNameSize];
	GetShortName(Vand_Settings::s_acLevelName, acCurrentShortName);
	SetLevelPath<kuTransitionPathSize>("envs\\%s%s", acPending);
	if (Kelvo_StringUtil::StartsWith(acPending, "wm", true))
	{
		Vand_Settings::SetPendingLevelName(acCurrentShortName);
		if (std::strlen(acPending) >= 4)
			ChooseMiniGameType(acPending[3]);
	}
	else if (Kelvo_StringUtil::StartsWith(acCurrentShortName, "wm", true))
	{
		Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = true;
		Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
	}
	else
		Vand_Settings::SetPendingLevelName("");
}
