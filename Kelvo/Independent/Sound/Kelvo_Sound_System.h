#pragma once
// The sound system with its music, dialogue and event parts.

class Kelvo_Sound_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
