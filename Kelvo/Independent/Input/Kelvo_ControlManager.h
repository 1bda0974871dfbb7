#pragma once
// The control manager: default and override control maps.

class Kelvo_ControlManager
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
