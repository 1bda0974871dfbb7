#pragma once
// The texture registry.

class Kelvo_Texture_Management
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
