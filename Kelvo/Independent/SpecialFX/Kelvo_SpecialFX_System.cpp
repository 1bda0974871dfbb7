/*
 * Calls the effect systems through constant tables of named steps, and Run hands a table to
 * Kelvo_Core::RunSteps with the current observer. The update and the drawing entries with a single
 * table go through Profiled; Render and Render2DEffects start and stop the slot themselves, as
 * they decide between tables whether a step runs. The order of the entries is the order of the
 * calls. No table is derived from another, so a new system needs its own entry in each table that
 * concerns it.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Sphere_Generator.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Weather_System.h"

namespace
{
// Takes the name and the function from the same token, so what the observer sees cannot drift from
// what is called.
#define SFX_STEP(fn) {#fn, fn}

// A step is called without arguments, so these wrappers bind them. Their table entries spell the
// name by hand, since the macro would show the wrapper's name instead of the real call.
void RenderNormalParticles() { Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL); }
void RenderProjectParticles() { Kelvo_PFX_System::Render(KELVO_PFX_RENDER_PROJECT); }
void RenderSkyboxParticles() { Kelvo_PFX_System::Render(KELVO_PFX_RENDER_SKYBOX); }
void RenderCutsceneSubtitles() { Kelvo_Cutscene_System::TraverseCurrentCutscenes(Kelvo_Cutscene_System::RenderSubtitles_Callback, true); }

// With the hooks at the end, the game's start-up code finds the effect systems already
// initialised.
const Kelvo_Core::Step s_axInitialise[] = {
	SFX_STEP(Generate_Sphere),
	SFX_STEP(Kelvo_Shard_System::Initialise),
	SFX_STEP(Kelvo_Decal_System::Initialise),
	SFX_STEP(Kelvo_Corona_System::Initialise),
	SFX_STEP(Kelvo_Skybox::Initialise),
	SFX_STEP(Kelvo_Weather_System::Initialise),
	SFX_STEP(Kelvo_PFX_System::Initialise),
	SFX_STEP(Kelvo_PerlinNoise_System::Initialise),
	SFX_STEP(Kelvo_Beam_System::Initialise),
	SFX_STEP(Kelvo_FullScreenSFX_System::Initialise),
	SFX_STEP(Kelvo_DepthOfField_System::Initialise),
	SFX_STEP(Kelvo_SpecialFX_System::Platform_Initialise),
	SFX_STEP(Kelvo_SpecialFX_System::Project_Initialise),
};
// The particle system goes last: the other effect systems may still hold its effects.
const Kelvo_Core::Step s_axReset[] = {
	SFX_STEP(Kelvo_SpecialFX_System::Project_Reset),
	SFX_STEP(Kelvo_SpecialFX_System::Platform_Reset),
	SFX_STEP(Kelvo_DepthOfField_System::Reset),
	SFX_STEP(Kelvo_FullScreenSFX_System::Reset),
	SFX_STEP(Kelvo_Beam_System::Reset),
	SFX_STEP(Kelvo_Weather_System::Reset),
	SFX_STEP(Kelvo_Skybox::Reset),
	SFX_STEP(Kelvo_Corona_System::Reset),
	SFX_STEP(Kelvo_Decal_System::Reset),
	SFX_STEP(Kelvo_Shard_System::Reset),
	SFX_STEP(Kelvo_PFX_System::Reset),
};
// Follows s_axReset entry for entry. For the systems listed, that is the start-up order reversed,
// except that the particle system moves to the end.
const Kelvo_Core::Step s_axShutdown[] = {
	SFX_STEP(Kelvo_SpecialFX_System::Project_Shutdown),
	SFX_STEP(Kelvo_SpecialFX_System::Platform_Shutdown),
	SFX_STEP(Kelvo_DepthOfField_System::Shutdown),
	SFX_STEP(Kelvo_FullScreenSFX_System::Shutdown),
	SFX_STEP(Kelvo_Beam_System::Shutdown),
	SFX_STEP(Kelvo_Weather_System::Shutdown),
	SFX_STEP(Kelvo_Skybox::Shutdown),
	SFX_STEP(Kelvo_Corona_System::Shutdown),
	SFX_STEP(Kelvo_Decal_System::Shutdown),
	SFX_STEP(Kelvo_Shard_System::Shutdown),
	SFX_STEP(Kelvo_PFX_System::Shutdown),
};
// Project_Update comes last and so sees the effect systems already advanced for this frame.
const Kelvo_Core::Step s_axUpdate[] = {
	SFX_STEP(Kelvo_Shard_System::Update),
	SFX_STEP(Kelvo_Weather_System::Update),
	SFX_STEP(Kelvo_Beam_System::Update),
	SFX_STEP(Kelvo_PFX_System::Update),
	SFX_STEP(Kelvo_FullScreenSFX_System::Update),
	SFX_STEP(Kelvo_DepthOfField_System::Update),
	SFX_STEP(Kelvo_SpecialFX_System::Platform_Update),
	SFX_STEP(Kelvo_SpecialFX_System::Project_Update),
};
// Render's steps are split into three tables because the fog in the middle depends on a condition.
const Kelvo_Core::Step s_axRenderFirst[] = {
	SFX_STEP(Kelvo_SpecialFX_System::Project_Render),
};
const Kelvo_Core::Step s_axRenderFog[] = {
	SFX_STEP(Kelvo_Fog::Platform_Render),
};
// The shard step is also what releases finished shard effects; without it they would keep their
// slots in the pool.
const Kelvo_Core::Step s_axRenderRest[] = {
	SFX_STEP(Kelvo_Shard_System::Render),
	SFX_STEP(Kelvo_Corona_System::Render),
	SFX_STEP(Kelvo_Beam_System::Render),
	SFX_STEP(Kelvo_SpecialFX_System::Platform_Render),
	{"Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL)", RenderNormalParticles},
	SFX_STEP(Kelvo_PFX_System::RenderHeatHaze),
	SFX_STEP(Kelvo_SpecialFX_System::Project_RenderLate),
	SFX_STEP(Kelvo_DepthOfField_System::Render),
	SFX_STEP(Kelvo_FullScreenSFX_System::Render_Early),
	SFX_STEP(Kelvo_Weather_System::Render),
	SFX_STEP(Kelvo_FullScreenSFX_System::Render_Late),
};
// The 2D steps are split because only the bars are conditional. The subtitles come after the bars,
// so the bars are not drawn over them.
const Kelvo_Core::Step s_axRender2DFade[] = {
	SFX_STEP(Kelvo_FullScreenSFX_System::Render2DEffects),
};
const Kelvo_Core::Step s_axRender2DBars[] = {
	SFX_STEP(Kelvo_Cutscene_System::RenderWidescreenBars),
};
const Kelvo_Core::Step s_axRender2DSubtitles[] = {
	{"Kelvo_Cutscene_System::TraverseCurrentCutscenes(RenderSubtitles_Callback)", RenderCutsceneSubtitles},
	SFX_STEP(Kelvo_Dialogue_System::RenderSubtitles),
};
const Kelvo_Core::Step s_axRenderDecals[] = {
	SFX_STEP(Kelvo_Decal_System::Render),
};
const Kelvo_Core::Step s_axRenderProject[] = {
	{"Kelvo_PFX_System::Render(KELVO_PFX_RENDER_PROJECT)", RenderProjectParticles},
};
// RenderHeatHaze is also in s_axRenderRest, so a frame that calls both entry points runs it twice,
// each time after a particle pass.
const Kelvo_Core::Step s_axRenderSkybox[] = {
	{"Kelvo_PFX_System::Render(KELVO_PFX_RENDER_SKYBOX)", RenderSkyboxParticles},
	SFX_STEP(Kelvo_PFX_System::RenderHeatHaze),
};
#undef SFX_STEP

// Shared by all the tables and read at each Run, so a new observer is in force from the next table
// on.
Kelvo_Core::StepObserver s_pfnObserver = nullptr;

void Run(const Kelvo_Core::StepTable& rxTable) { Kelvo_Core::RunSteps(rxTable, s_pfnObserver); }

// Runs the tables under a profiling slot, its label registered and the slot started first.
template <class... Tables> void Profiled(u32 uSlot, const char* szLabel, const Tables&... axTables)
{
	// The tables arrive as references to arrays, which keeps their lengths; as plain pointers they
	// would lose the step count. The comma fold below runs them from left to right.
	Kelvo_Profiling_System::Platform_RegisterLabel(uSlot, szLabel);
	Kelvo_Profiling_System::Platform_StartProfile(uSlot);
	(Run(axTables), ...);
	Kelvo_Profiling_System::Platform_StopProfile(uSlot);
}
} // namespace

void Kelvo_SpecialFX_System::SetStepObserver(Kelvo_Core::StepObserver pfnObserver) { s_pfnObserver = pfnObserver; }

void Kelvo_SpecialFX_System::Initialise() { Run(s_axInitialise); }
void Kelvo_SpecialFX_System::Reset() { Run(s_axReset); }
void Kelvo_SpecialFX_System::Shutdown() { Run(s_axShutdown); }

void Kelvo_SpecialFX_System::Update() { Profiled(kuProfileSlotUpdate, "SpecialFX Update", s_axUpdate); }

void Kelvo_SpecialFX_System::RenderDecals() { Profiled(kuProfileSlotRender, "SpecialFX Render", s_axRenderDecals); }
void Kelvo_SpecialFX_System::RenderProjectEffects() { Profiled(kuProfileSlotRender, "SpecialFX Render", s_axRenderProject); }
void Kelvo_SpecialFX_System::RenderSkyboxEffects() { Profiled(kuProfileSlotRender, "SpecialFX Render", s_axRenderSkybox); }

void Kelvo_SpecialFX_System::Render()
{
	Kelvo_Profiling_System::Platform_RegisterLabel(kuProfileSlotRender, "SpecialFX Render");
	Kelvo_Profiling_System::Platform_StartProfile(kuProfileSlotRender);
	Run(s_axRenderFirst);
	// Needs both the render switch and the fog's own flag, which the sky box's object pass saves
	// and restores. With either off, s_axRenderRest directly follows the project hook.
	if (Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_FOG] && Kelvo_Fog::s_bFogIsEnabled)
		Run(s_axRenderFog);
	Run(s_axRenderRest);
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlotRender);
}

void Kelvo_SpecialFX_System::Render2DEffects()
{
	Kelvo_Profiling_System::Platform_RegisterLabel(kuProfileSlotRender, "SpecialFX Render");
	Kelvo_Profiling_System::Platform_StartProfile(kuProfileSlotRender);
	Run(s_axRender2DFade);
	// Asked on each call, after the fade has run; when no bars are due, the subtitles directly
	// follow the fade.
	if (Kelvo_Cutscene_System::ShouldRenderWidescreenBars())
		Run(s_axRender2DBars);
	Run(s_axRender2DSubtitles);
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlotRender);
}
