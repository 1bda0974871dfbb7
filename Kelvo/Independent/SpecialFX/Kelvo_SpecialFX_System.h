#pragma once
// Every effect system: sky box, particles, beams, decals, shards, coronas, weather, depth of field and
// full-screen effects. Until they are built the effects hold the fog (which the weather system starts
// and resets) and their render entry points draw nothing but what the fog's platform hook draws.
// The game's hooks run last at start-up and first at shutdown.

class Kelvo_SpecialFX_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per in-game frame.
	static void Update();

	// The in-game render's passes: decals after the modules, the game's effects after the opaque
	// entities, then the 3D effects (the fog's platform render among them) and the 2D effects.
	static void RenderDecals() {}
	static void RenderProjectEffects() {}
	static void Render();
	static void Render2DEffects() {}

	// The game's hooks (the game defines them).
	static void Project_Initialise();
	static void Project_Shutdown();
};
