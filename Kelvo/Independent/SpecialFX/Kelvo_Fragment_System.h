#pragma once
// Debris fragment types.

class Kelvo_Fragment_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
