#pragma once
// The developer console: its command list, variable repository and scroll-back. Its start-up is split so that every system can register commands and variables from the first step on.

class Kelvo_CommandConsole
{
public:
	static void EarlyInitialise();
	static void LateInitialise();
	static void Reset();
	static void Shutdown();
};
