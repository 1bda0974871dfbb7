#pragma once
// Profiling timers: 64 tick timers.

class Kelvo_Profiling_System
{
public:
	static void Initialise();
};
