#pragma once
// Every effect system: sky box, particles, beams, decals, shards, coronas, weather, depth of field and full-screen effects.

class Kelvo_SpecialFX_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per in-game frame.
	static void Update();
};
