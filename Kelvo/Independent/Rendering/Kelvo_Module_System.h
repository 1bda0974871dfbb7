#pragma once
// The module handler: the level's visible modules.

class Kelvo_Module_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
