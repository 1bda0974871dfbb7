#pragma once
// Lights and the lighting solution. Until the level's lights are read it starts, resets and shuts
// down the photon system, whose static photons it will build.

class Kelvo_Lighting_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
