#pragma once
// The reverb table of the level's modules.

class Kelvo_ModuleReverb_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
