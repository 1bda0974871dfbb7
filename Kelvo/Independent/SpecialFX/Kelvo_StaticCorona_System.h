#pragma once
// The level's static coronas.

class Kelvo_StaticCorona_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
