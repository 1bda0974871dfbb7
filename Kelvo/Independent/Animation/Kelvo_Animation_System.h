#pragma once
// Animation: hierarchies, skins and animation tables.

class Kelvo_Animation_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
