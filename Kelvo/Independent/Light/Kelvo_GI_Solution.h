#pragma once
// The global-illumination solution blocks.

class Kelvo_GI_Solution
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
