#pragma once
// Lights and the photon system.

class Kelvo_Lighting_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
