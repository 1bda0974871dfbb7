#pragma once
// The console's ROM font, for debug text.

class Kelvo_Wii_ROMFont
{
public:
	static void Initialise();
};
