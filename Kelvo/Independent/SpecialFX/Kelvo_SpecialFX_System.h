#pragma once
// Every effect system: sky box, particles, beams, decals, shards, coronas, weather, depth of field and
// full-screen effects. Built so far: the fog (which the weather system starts and resets), the
// particle system and the noise it uses; the other render entry points draw nothing yet.
// The game's hooks run last at start-up and first at shutdown.

class Kelvo_SpecialFX_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per in-game frame.
	static void Update();

	// The in-game render's passes: decals after the modules, the game's effects (the particles' project
	// pass) after the opaque entities, the sky-box effects (the particles' sky-box pass and heat haze)
	// right after the sky box, then the 3D effects (the fog's platform render, the particles' normal
	// pass and heat haze) and the 2D effects.
	static void RenderDecals() {}
	static void RenderProjectEffects();
	static void RenderSkyboxEffects();
	static void Render();
	// The screen-space effects: the cutscenes' widescreen bars, then their subtitles.
	static void Render2DEffects();

	// The game's hooks (the game defines them).
	static void Project_Initialise();
	static void Project_Shutdown();
};
