/*
 * Brings the engine up, resets it between levels and takes it down by running four tables of named
 * functions in order. Each public entry point picks a table by its enum value, and RunSequence
 * hands that table and the current observer to RunSteps, which reports each step's name and then
 * calls it. The order of the rows is the only statement of which system depends on which, so
 * moving a row changes behaviour without any compile error. The early sequence comes before the
 * late one, and both come before a reset. The observer pointer is shared by all four sequences.
 */
#include "Kelvo/Independent/Core/Kelvo_Core.h"

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Debugging/Kelvo_Debugging.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamics_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"
#include "Project/Quor/Core/Quor_System.h"

// Builds one table row from a function: its name as text, exactly as written in the table, and its
// address. KELVO_CORE_STEP(Kelvo_Timers::Initialise) gives the text "Kelvo_Timers::Initialise" and
// a pointer to that function, so the name an observer sees cannot drift from the function that
// runs. The function must match the pointer type of Step::m_pfnRun, which is called with no
// arguments.
#define KELVO_CORE_STEP(fn) {#fn, &fn}

namespace
{
// Console first, so that every later step can register commands and variables; timers and file
// access before anything loads; the platform core before render and input.
const Kelvo_Core::Step s_axEarlyInitialise[] = {
	KELVO_CORE_STEP(Kelvo_CommandConsole::EarlyInitialise),
	KELVO_CORE_STEP(Kelvo_Timers::Initialise),
	KELVO_CORE_STEP(Kelvo_FileAccess::Initialise),
	KELVO_CORE_STEP(Kelvo_HashedLocalisedText::Initialise),
	KELVO_CORE_STEP(Kelvo_Core::PlatformInitialise),
	KELVO_CORE_STEP(Kelvo_Core::PlatformProject_EarlyInitialise),
	KELVO_CORE_STEP(Kelvo_Render::Initialise),
	KELVO_CORE_STEP(Kelvo_Camera::SetToDefaults),
	KELVO_CORE_STEP(Kelvo_Random::Initialise),
	KELVO_CORE_STEP(Kelvo_ControlManager::Initialise),
	KELVO_CORE_STEP(Kelvo_Input::Initialise),
	KELVO_CORE_STEP(Kelvo_Environment_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Module_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Material_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Texture_Management::Initialise),
	KELVO_CORE_STEP(Kelvo_TiledTextureManagement::Initialise),
	KELVO_CORE_STEP(Kelvo_Font_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Profiling_System::Initialise),
};

// The game's font and menu-text loads first; physics and teleport last.
const Kelvo_Core::Step s_axLateInitialise[] = {
	KELVO_CORE_STEP(Kelvo_Core::PlatformProject_LateInitialise),
	KELVO_CORE_STEP(Kelvo_CommandConsole::LateInitialise),
	KELVO_CORE_STEP(Kelvo_DebugText::Initialise),
	KELVO_CORE_STEP(Kelvo_GUIMenu_System::Initialise),
	KELVO_CORE_STEP(Kelvo_TextureAnimation_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Animation_System::Initialise),
	KELVO_CORE_STEP(Kelvo_GI_Solution::Initialise),
	KELVO_CORE_STEP(Kelvo_Lighting_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Dynamics_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Debugging::Initialise),
	KELVO_CORE_STEP(Kelvo_Sound_System::Initialise),
	KELVO_CORE_STEP(Kelvo_AI_Navigation_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Blueprint_System::Initialise),
	KELVO_CORE_STEP(Quor_System::Initialise),
	KELVO_CORE_STEP(Kelvo_SpecialFX_System::Initialise),
	KELVO_CORE_STEP(Kelvo_StaticCorona_System::Initialise),
	KELVO_CORE_STEP(Kelvo_ClassifiedList_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Entity_System::Initialise),
	KELVO_CORE_STEP(Kelvo_StaticMessage_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Cutscene_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Shape_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Fragment_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Attractor_System::Initialise),
	KELVO_CORE_STEP(Kelvo_ShapeSound_System::Initialise),
	KELVO_CORE_STEP(Kelvo_ModuleReverb_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Physics_System::Initialise),
	KELVO_CORE_STEP(Kelvo_Teleport_System::Initialise),
};

// Before every level: each step drops its system's per-level data.
const Kelvo_Core::Step s_axReset[] = {
	KELVO_CORE_STEP(Kelvo_Render::Reset),
	KELVO_CORE_STEP(Kelvo_CommandConsole::Reset),
	KELVO_CORE_STEP(Kelvo_DebugText::Reset),
	KELVO_CORE_STEP(Kelvo_Core::PlatformReset),
	KELVO_CORE_STEP(Kelvo_Entity_System::Reset),
	KELVO_CORE_STEP(Kelvo_Dynamics_System::Reset),
	KELVO_CORE_STEP(Kelvo_AI_Navigation_System::Reset),
	KELVO_CORE_STEP(Kelvo_StaticMessage_System::Reset),
	KELVO_CORE_STEP(Kelvo_Environment_System::Reset),
	KELVO_CORE_STEP(Kelvo_Cutscene_System::Reset),
	KELVO_CORE_STEP(Kelvo_Skybox::ClearSkyboxObjectList),
	KELVO_CORE_STEP(Kelvo_Animation_System::Reset),
	KELVO_CORE_STEP(Kelvo_Module_System::Reset),
	KELVO_CORE_STEP(Kelvo_StaticCorona_System::Reset),
	KELVO_CORE_STEP(Kelvo_TextureAnimation_System::Reset),
	KELVO_CORE_STEP(Kelvo_TiledTextureManagement::Reset),
	KELVO_CORE_STEP(Kelvo_Texture_Management::Reset),
	KELVO_CORE_STEP(Kelvo_Material_System::Reset),
	KELVO_CORE_STEP(Kelvo_Timers::Reset),
	KELVO_CORE_STEP(Kelvo_SpecialFX_System::Reset),
	KELVO_CORE_STEP(Kelvo_Sound_System::Reset),
	KELVO_CORE_STEP(Kelvo_GI_Solution::Reset),
	KELVO_CORE_STEP(Kelvo_Lighting_System::Reset),
	KELVO_CORE_STEP(Kelvo_Shape_System::Reset),
	KELVO_CORE_STEP(Kelvo_Fragment_System::Reset),
	KELVO_CORE_STEP(Kelvo_Attractor_System::Reset),
	KELVO_CORE_STEP(Quor_System::Reset),
	KELVO_CORE_STEP(Kelvo_Blueprint_System::Reset),
	KELVO_CORE_STEP(Kelvo_ShapeSound_System::Reset),
	KELVO_CORE_STEP(Kelvo_ModuleReverb_System::Reset),
	KELVO_CORE_STEP(Kelvo_Physics_System::Reset),
	KELVO_CORE_STEP(Kelvo_ControlManager::Reset),
	KELVO_CORE_STEP(Kelvo_GUIMenu_System::Reset),
	KELVO_CORE_STEP(Kelvo_Teleport_System::Reset),
};

// Not the initialise order reversed: Kelvo_Timers, second to start, is the tenth step here, and
// Kelvo_Physics_System, last but one to start, is shut down last. Rendering is split in two, with
// EarlyShutdown before everything else and LateShutdown just before the platform core goes.
// Kelvo_Entity_System must stay ahead of Kelvo_ClassifiedList_System, because a classified list
// can give its nodes back only while the pools exist. A step placed after Kelvo_Timers or
// Kelvo_FileAccess runs when those have already been shut down.
const Kelvo_Core::Step s_axShutdown[] = {
	KELVO_CORE_STEP(Kelvo_Render::EarlyShutdown),
	KELVO_CORE_STEP(Kelvo_Teleport_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_ControlManager::Shutdown),
	KELVO_CORE_STEP(Kelvo_GUIMenu_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_ModuleReverb_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_ShapeSound_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_HashedLocalisedText::Shutdown),
	KELVO_CORE_STEP(Kelvo_Fragment_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Shape_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Timers::Shutdown),
	KELVO_CORE_STEP(Kelvo_Cutscene_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_StaticCorona_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Entity_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_ClassifiedList_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_SpecialFX_System::Shutdown),
	KELVO_CORE_STEP(Quor_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Blueprint_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_AI_Navigation_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_StaticMessage_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Dynamics_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_GI_Solution::Shutdown),
	KELVO_CORE_STEP(Kelvo_Lighting_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Sound_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Animation_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_TextureAnimation_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_TiledTextureManagement::Shutdown),
	KELVO_CORE_STEP(Kelvo_CommandConsole::Shutdown),
	KELVO_CORE_STEP(Kelvo_Texture_Management::Shutdown),
	KELVO_CORE_STEP(Kelvo_Material_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Input::Shutdown),
	KELVO_CORE_STEP(Kelvo_Environment_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Module_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Font_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_LocalisedText::Shutdown),
	KELVO_CORE_STEP(Kelvo_FileAccess::Shutdown),
	KELVO_CORE_STEP(Kelvo_DebugText::Shutdown),
	KELVO_CORE_STEP(Kelvo_Attractor_System::Shutdown),
	KELVO_CORE_STEP(Kelvo_Render::LateShutdown),
	KELVO_CORE_STEP(Kelvo_Core::PlatformShutdown),
	KELVO_CORE_STEP(Kelvo_Physics_System::Shutdown),
};

// Indexed directly by KELVO_CORE_SEQUENCE, so the rows must stand in the order of the enum's
// values; swapping two would make one entry point run another's steps. Each row is given only the
// array, and its step count comes with it, so adding a step to a table needs no change here.
const Kelvo_Core::StepTable s_axSequences[KELVO_CORE_SEQUENCE_COUNT] = {
	s_axEarlyInitialise,
	s_axLateInitialise,
	s_axReset,
	s_axShutdown,
};

// Null means that steps run unreported. Once set, it stays in force for every later sequence until
// SetStepObserver replaces it.
Kelvo_Core::StepObserver s_pfnStepObserver = nullptr;
} // namespace

// Starts at -1. Until another value is stored here, Platform_IsMainThread is true only for a
// thread whose ID compares equal to -1.
Kelvo_ThreadID Kelvo_Core::s_xMainThread = -1;

// Gives read access to a sequence without running it. The pointer leads into a static table, so it
// stays valid and the caller must not free it. eSequence is used as an index with no range check
// and must name one of the four sequences, not KELVO_CORE_SEQUENCE_COUNT. For the late initialise
// sequence the count is 27 and the first step is Kelvo_Core::PlatformProject_LateInitialise.
const Kelvo_Core::Step* Kelvo_Core::GetSteps(KELVO_CORE_SEQUENCE eSequence, u32& ruCount)
{
	ruCount = s_axSequences[eSequence].m_uCount;
	return s_axSequences[eSequence].m_pxSteps;
}

// Takes effect from the next sequence to start: one already running was handed its observer by
// value and keeps it. Passing null stops the reports.
void Kelvo_Core::SetStepObserver(StepObserver pfnObserver) { s_pfnStepObserver = pfnObserver; }

// Takes the table and the observer as arguments and reads no static state, so it can run any table
// without disturbing the observer set for the engine's own sequences. A table with a count of zero
// does nothing.
void Kelvo_Core::RunSteps(const StepTable& rxTable, StepObserver pfnObserver)
{
	for (u32 i = 0; i < rxTable.m_uCount; ++i)
	{
		// Reported before the step runs, so if a step hangs or crashes, the last name reported is
		// the one to look at. In the early sequence the observer gets
		// "Kelvo_CommandConsole::EarlyInitialise", that function runs, and only then does
		// "Kelvo_Timers::Initialise" arrive.
		if (pfnObserver)
			pfnObserver(rxTable.m_pxSteps[i].m_szName);
		// No result is looked at, so a step that fails and returns does not stop those after it.
		rxTable.m_pxSteps[i].m_pfnRun();
	}
}

// Reads the observer once, at the start of the sequence.
void Kelvo_Core::RunSequence(KELVO_CORE_SEQUENCE eSequence) { RunSteps(s_axSequences[eSequence], s_pfnStepObserver); }

void Kelvo_Core::EarlyInitialise() { RunSequence(KELVO_CORE_SEQUENCE_EARLY_INITIALISE); }
// Needs EarlyInitialise first: the console, for one, has a step in both tables, and the steps here
// follow the start of timers, file access and rendering.
void Kelvo_Core::LateInitialise() { RunSequence(KELVO_CORE_SEQUENCE_LATE_INITIALISE); }
// Several of the systems reset here, such as entities, physics and teleport, are initialised only
// by the late sequence, so this belongs after LateInitialise. The node pools of
// Kelvo_ClassifiedList_System have no step in the reset table and so are kept from level to level.
void Kelvo_Core::Reset() { RunSequence(KELVO_CORE_SEQUENCE_RESET); }
void Kelvo_Core::Shutdown() { RunSequence(KELVO_CORE_SEQUENCE_SHUTDOWN); }

bool Kelvo_Core::Platform_IsMainThread()
{
	// Compares the calling thread's ID with the stored one, so the answer depends on which thread
	// asks.
	return s_xMainThread == Kelvo_Thread_System::Platform_GetCurrentThreadID();
}
