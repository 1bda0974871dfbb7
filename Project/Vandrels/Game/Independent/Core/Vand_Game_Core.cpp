// The running level's start, end and restore from a save block, and its request flags.
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_StartPoint.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_Sound_System.h"

// Runs a level's start, frame, drawing, end and restore from a save block, each as a table of
// named steps. The public calls only choose a sequence: Sequence finds its table, and RunSequence
// hands that to the engine's step runner together with the observer. Steps take no arguments and
// return nothing, so whatever they share lies in static state: the public flags, and for a restore
// the block and its result. That makes the order of the rows the contract between the steps.
bool Vand_Game_Core::g_bIsInitialising = false;
bool Vand_Game_Core::g_bIsLoadingCheckpointData = false;
bool Vand_Game_Core::g_bForceEnableControls = false;
bool Vand_Game_Core::g_bShowEntityStats = false;
PENDINGPLAYERCHANGE Vand_Game_Core::g_ePendingPlayerChange = PENDINGPLAYERCHANGE_NONE;
bool Vand_Game_Core::s_bRequestExit = false;
bool Vand_Game_Core::s_bRequestContinue = false;
bool Vand_Game_Core::s_bRequestWin = false;
bool Vand_Game_Core::s_bRequestFail = false;
bool Vand_Game_Core::s_bRequestPause = false;
bool Vand_Game_Core::s_bRequestInterrupt = false;
bool Vand_Game_Core::s_bRequestObjectives = false;
bool Vand_Game_Core::s_bRequestCheckpoint = false;
bool Vand_Game_Core::s_bRequestRestart = false;
f32 Vand_Game_Core::s_fLevelTimer = 0.0f;
u32 Vand_Game_Core::s_uNumDeaths = 0;
bool Vand_Game_Core::s_bLevelFileFailed = false;

namespace
{
Kelvo_Core::StepObserver s_pfnStepObserver = nullptr;
// The block LoadFromBlock restores, and the engine's answer.
const Kelvo_ProtoSaveBlock* s_pxBlockToLoad = nullptr;
// Written by the LoadFromBuffer step alone and read once the sequence is over, because a step has
// no return value of its own.
bool s_bLoadedFromBlock = false;

// Raised by the first step of the start and lowered by the last, so every step between them, the
// level-start save and the checkpoint restore included, sees IsInitialising() as true.
void BeginInitialising() { Vand_Game_Core::g_bIsInitialising = true; }
void EndInitialising() { Vand_Game_Core::g_bIsInitialising = false; }

// The characters appear at the start points where a server runs, which is always the case once the
// state machine has started the message layer.
void CreateCharacters()
{
	if (Kelvo_Network::s_pfnProject_ServerMessageHandler)
		Vand_ServerEntity_StartPoint::CreatePlayers();
}

// A table row needs a plain function without arguments, hence this wrapper round a call on the
// settings' object.
void LoadTransitionData() { Vand_Settings::s_xTransitionData.LoadData(); }

// No request of the last level survives but a checkpoint or restart, which waits for the first frame.
void ClearRequests()
{
	// This runs well after the level load, so a flag below that was raised by an earlier step of
	// the same start is dropped too, while one raised by a later step stands.
	Vand_Game_Core::s_bRequestExit = false;
	Vand_Game_Core::s_bRequestContinue = false;
	Vand_Game_Core::s_bRequestWin = false;
	Vand_Game_Core::s_bRequestFail = false;
	Vand_Game_Core::s_bRequestPause = false;
	Vand_Game_Core::s_bRequestInterrupt = false;
	Vand_Game_Core::s_bRequestObjectives = false;
	Vand_Game_Core::g_bForceEnableControls = false;
	// The timer and the death count start from zero here, ahead of the level-start save.
	Vand_Game_Core::s_fLevelTimer = 0.0f;
	Vand_Game_Core::s_uNumDeaths = 0;
}

// The level's own variables, gone at the next reset.
void RegisterConsoleVars()
{
	// Because a reset removes these variables, each level start has to add them again. The console
	// gets the addresses of the flags themselves, which must therefore be static and outlive the
	// level.
	const Kelvo_CommandConsole::REMOVE eRemove = Kelvo_CommandConsole::REMOVE_AT_RESET;
	Kelvo_CommandConsole::AddVar(u"Debug.ShowEntityStats", &Vand_Game_Core::g_bShowEntityStats, eRemove, 0);
	Kelvo_CommandConsole::AddVar(u"Checkpoint.BackToCheckpoint", &Vand_Game_Core::s_bRequestCheckpoint, eRemove, 0);
	Kelvo_CommandConsole::AddVar(u"WiiMoments.ForceEnableControls", &Vand_Game_Core::g_bForceEnableControls, eRemove, 0);
}

void TakeLevelStartSave() { Vand_LoadAndSave::DoSave(false, true); }

// Needs s_pxBlockToLoad to be set: it is dereferenced unchecked, and only LoadFromBlock sets it,
// just for the length of its sequence.
void LoadFromBuffer() { s_bLoadedFromBlock = Kelvo_LoadAndSave::LoadFromBuffer(*s_pxBlockToLoad, true); }

// The HUD is stopped right after the load and started again only once the background layouts and
// the pause menu are loaded. The checkpoint restore comes last before the flag is lowered, when
// players, entities, HUD and score have all had their steps.
const Kelvo_Core::Step s_axInitialise[] = {
	{"g_bIsInitialising := true", BeginInitialising},
	{"ResetCameras", Vand_Game_Core_Steps::ResetCameras},
	{"Vand_Dialogue_Manager::ResetForNewLevel", Vand_Dialogue_Manager::ResetForNewLevel},
	{"LoadLevelBehindLoadPage", Vand_Game_Core_Steps::LoadLevelBehindLoadPage},
	{"Vand_Game_Core::Platform_InitialiseAfterLoad", Vand_Game_Core::Platform_InitialiseAfterLoad},
	{"Vand_HUD::StopHUD", Vand_HUD::StopHUD},
	{"CreateCharacters", CreateCharacters},
	{"CreateLocalPlayers", Vand_Game_Core_Steps::CreateLocalPlayers},
	{"Kelvo_Entity_System::PostLoadInitialise", Kelvo_Entity_System::PostLoadInitialise},
	{"Quor_System::PostLoadInitialise", Quor_System::PostLoadInitialise},
	{"Vand_TransitionData::LoadData", LoadTransitionData},
	{"Kelvo_Module_System::Initialise", Kelvo_Module_System::Initialise},
	{"Kelvo_Network::StartGame", Kelvo_Network::StartGame},
	{"ClearRequests", ClearRequests},
	{"RegisterConsoleVars", RegisterConsoleVars},
	{"AddEntityConsoleCommands", Vand_Game_Core_Steps::AddEntityConsoleCommands},
	{"Vand_Material_Sound_System::PostLoad_Initialise", Vand_Material_Sound_System::PostLoad_Initialise},
	{"Vand_DebugInfo_System::Initialise", Vand_DebugInfo_System::Initialise},
	{"Vand_LoadAndSave::DoSave", TakeLevelStartSave},
	{"Vand_Menus::LoadBackgroundLayouts", Vand_Menus::LoadBackgroundLayouts},
	{"Vand_Menus::LoadPauseMenu", Vand_Menus::LoadPauseMenu},
	{"Vand_HUD::StartHUD", Vand_HUD::StartHUD},
	{"Vand_Menus::Start", Vand_Menus::Start},
	{"Vand_Score_System::Initialise", Vand_Score_System::Initialise},
	{"Vand_LoadAndSave::DoRestoreCheckpoint", Vand_LoadAndSave::DoRestoreCheckpoint},
	{"g_bIsInitialising := false", EndInitialising},
};

// The local players go first and the menu pages last, after the HUD has stopped. The console
// variables are not removed here; they wait for the next reset.
const Kelvo_Core::Step s_axShutdown[] = {
	{"DestroyLocalPlayers", Vand_Game_Core_Steps::DestroyLocalPlayers},
	{"Vand_Dialogue_Manager::Shutdown", Vand_Dialogue_Manager::Shutdown},
	{"Vand_DebugInfo_System::Shutdown", Vand_DebugInfo_System::Shutdown},
	{"Vand_HUD::StopHUD", Vand_HUD::StopHUD},
	{"Kelvo_GUIMenu_System::DestroyAllMenuPages", Kelvo_GUIMenu_System::DestroyAllMenuPages},
};

// Shares steps with the level start but reads no level file. The local players are destroyed
// before the block is loaded and created afresh from the restored level. A failed load cannot stop
// the steps after it; it shows only in the final answer.
const Kelvo_Core::Step s_axLoadFromBlock[] = {
	{"Kelvo_Decal_System::Reset", Kelvo_Decal_System::Reset},
	{"ResetCameras", Vand_Game_Core_Steps::ResetCameras},
	{"DestroyLocalPlayers", Vand_Game_Core_Steps::DestroyLocalPlayers},
	{"Kelvo_LoadAndSave::LoadFromBuffer", LoadFromBuffer},
	{"CreateLocalPlayers", Vand_Game_Core_Steps::CreateLocalPlayers},
	{"Kelvo_Entity_System::PostLoadInitialise", Kelvo_Entity_System::PostLoadInitialise},
	{"Quor_System::PostLoadInitialise", Quor_System::PostLoadInitialise},
};

const Kelvo_Core::StepTable& Sequence(VAND_GAME_CORE_SEQUENCE eSequence)
{
	// The rows must keep the order of VAND_GAME_CORE_SEQUENCE, whose value is the index: UPDATE is
	// 3 and picks FrameSteps(). Being local to the function, the table is built at the first call,
	// not during static start-up, when the tables of another source file might not be ready.
	static const Kelvo_Core::StepTable s_axSequences[VAND_GAME_CORE_SEQUENCE_COUNT] = {
		s_axInitialise,
		s_axShutdown,
		s_axLoadFromBlock,
		Vand_Game_Core_Steps::FrameSteps(),
		Vand_Game_Core_Steps::RenderSteps(),
	};
	return s_axSequences[eSequence];
}
} // namespace

const Kelvo_Core::Step* Vand_Game_Core::GetSteps(VAND_GAME_CORE_SEQUENCE eSequence, u32& ruCount)
{
	// The array has no end marker, so a caller must stop at the count: 26 for the start, 5 for the
	// end, 7 for the restore.
	ruCount = Sequence(eSequence).m_uCount;
	return Sequence(eSequence).m_pxSteps;
}

void Vand_Game_Core::SetStepObserver(Kelvo_Core::StepObserver pfnObserver) { s_pfnStepObserver = pfnObserver; }

void Vand_Game_Core::Report(const char* szName)
{
	// Lets code outside the step runner reach the same observer; without one the name is dropped.
	if (s_pfnStepObserver)
		s_pfnStepObserver(szName);
}

void Vand_Game_Core::RunSequence(VAND_GAME_CORE_SEQUENCE eSequence)
{
	Kelvo_Core::RunSteps(Sequence(eSequence), s_pfnStepObserver);
}

void Vand_Game_Core::Initialise() { RunSequence(VAND_GAME_CORE_SEQUENCE_INITIALISE); }
void Vand_Game_Core::Update() { RunSequence(VAND_GAME_CORE_SEQUENCE_UPDATE); }
void Vand_Game_Core::Render() { RunSequence(VAND_GAME_CORE_SEQUENCE_RENDER); }
void Vand_Game_Core::Shutdown() { RunSequence(VAND_GAME_CORE_SEQUENCE_SHUTDOWN); }

void Vand_Game_Core::SaveToBlock(Kelvo_ProtoSaveBlock* pxBlock)
{
	// Clearing first keeps an earlier save's contents from mixing with the new one. The block must
	// not be null.
	pxBlock->Clear(true);
	Kelvo_LoadAndSave::SaveToBuffer(*pxBlock);
}

bool Vand_Game_Core::LoadFromBlock(const Kelvo_ProtoSaveBlock* pxBlock)
{
	// A block of 24 bytes or fewer is refused before cameras, decals or players are touched; one
	// of 25 goes on to the restore.
	if (pxBlock->GetSpaceUsed() <= kuEmptySaveBlockSize)
		return false;
	s_pxBlockToLoad = pxBlock;
	// Stays up for the whole sequence, so Quor_System::PostLoadInitialise sees it as well as the
	// load itself.
	Quor_System::s_bLoadingSave = true;
	RunSequence(VAND_GAME_CORE_SEQUENCE_LOAD_FROM_BLOCK);
	Quor_System::s_bLoadingSave = false;
	// The block belongs to the caller and may be gone after this call, so the pointer is not kept.
	s_pxBlockToLoad = nullptr;
	return s_bLoadedFromBlock;
}

bool Vand_Game_Core::IsPaused()
{
	// One condition is enough. Exit, continue, checkpoint and restart requests do not count as a
	// pause.
	return Vand_Menus::IsWiiMomentMenuOpen() || s_bRequestFail || s_bRequestWin || s_bRequestPause ||
		   s_bRequestInterrupt || s_bRequestObjectives;
}
