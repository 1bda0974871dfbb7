#pragma once
// The flash-memory layer: profile files and the save banner.

class Kelvo_Wii_NAND
{
public:
	static void Initialise();
	static void Shutdown();
};
