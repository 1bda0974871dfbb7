#pragma once
// The material registry.

class Kelvo_Material_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
