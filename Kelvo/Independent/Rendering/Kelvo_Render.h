#pragma once
// The render front end: the frame, passes and the debug-line renderer. Shutdown is split: EarlyShutdown first, LateShutdown near the end of the engine shutdown.

class Kelvo_Render
{
public:
	static void Initialise();
	static void Reset();
	static void EarlyShutdown();
	static void LateShutdown();
};
