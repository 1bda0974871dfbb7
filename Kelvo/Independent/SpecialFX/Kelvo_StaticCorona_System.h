#pragma once
// The level's static coronas, reset by the engine core before the special effects free the dynamic
// coronas that mirror them.
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_Handler.h"

class Kelvo_StaticCorona_System
{
public:
	static void Initialise();
	// Destroys their dynamic coronas and frees the array.
	static void Reset();
	// As Reset, the counts left as they were.
	static void Shutdown();

	static Kelvo_StaticCorona_Handler s_xHandler;
};
