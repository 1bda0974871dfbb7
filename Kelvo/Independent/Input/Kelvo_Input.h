#pragma once
// The input system: the controllers and their key values.

class Kelvo_Input
{
public:
	static void Initialise();
	static void Shutdown();
};
