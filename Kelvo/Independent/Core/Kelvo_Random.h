#pragma once
// Random numbers: the engine's generators.

class Kelvo_Random
{
public:
	static void Initialise();
};
