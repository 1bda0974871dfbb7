#pragma once
// Animation tables: the maps from character states to animations. Their lifecycle runs with the
// animation system's; there are no tables to load or free yet.
class Kelvo_AnimTable_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
