#pragma once
// Attractors: compiled and entity-relative.

class Kelvo_Attractor_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
