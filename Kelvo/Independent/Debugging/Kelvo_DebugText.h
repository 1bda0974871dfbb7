#pragma once
// Debug text drawn over the frame.

class Kelvo_DebugText
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
