#pragma once
// The tree of named environments (the level's environment meshes).

class Kelvo_Environment_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
