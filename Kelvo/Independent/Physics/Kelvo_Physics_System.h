#pragma once
// The physics world: the fixed-step update of bodies, pairings and force fields.

class Kelvo_Physics_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
