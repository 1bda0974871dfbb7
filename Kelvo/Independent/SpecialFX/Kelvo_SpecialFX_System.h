#pragma once
// The front of every effect system: it keeps nothing of its own and calls the systems in fixed
// orders at start-up, reset, shutdown, once a frame for the update and at four places of the drawn
// frame. Start-up builds the sphere first and runs the platform's and the game's hooks last; reset
// and shutdown run the hooks first and the particle system last. The update runs under profiling
// slot 2, every drawing entry under slot 7. The static coronas and the fragments are driven by the
// engine core, which also empties the sky box's object list before this reset. An observer (tests,
// the debug tools) sees the name of each call as it is made.
#include "Kelvo/Independent/Core/Kelvo_Core.h"

class Kelvo_SpecialFX_System
{
public:
	static constexpr u32 kuProfileSlotUpdate = 2, kuProfileSlotRender = 7;

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per in-game frame: shards, weather, beams, particles, full-screen effects, depth of field.
	static void Update();

	// The in-game render's passes: decals after the modules, the game's effects (the particles' project
	// pass) after the opaque entities, the sky-box effects (the particles' sky-box pass and heat haze)
	// right after the sky box, then the 3D effects drawn after the scene and the 2D effects (the fade,
	// the cutscenes' widescreen bars and subtitles, the dialogue subtitles).
	static void RenderDecals();
	static void RenderProjectEffects();
	static void RenderSkyboxEffects();
	static void Render();
	static void Render2DEffects();

	// Called with each call's name just before it is made (null: nobody watches).
	static void SetStepObserver(Kelvo_Core::StepObserver pfnObserver);

	// Nothing on this console.
	static void Platform_Initialise() {}
	static void Platform_Reset() {}
	static void Platform_Shutdown() {}
	static void Platform_Update() {}
	static void Platform_Render() {}
	// The game's hooks (the game defines them).
	static void Project_Initialise();
	static void Project_Reset();
	static void Project_Shutdown();
	static void Project_Update();
	static void Project_Render();
	static void Project_RenderLate();
};
