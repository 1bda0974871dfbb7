#pragma once
// Fonts: two font slots.

class Kelvo_Font_System
{
public:
	static void Initialise();
	static void Shutdown();
};
