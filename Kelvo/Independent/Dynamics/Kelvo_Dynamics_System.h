#pragma once
// The legacy dynamics: particles and their pools.

class Kelvo_Dynamics_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
