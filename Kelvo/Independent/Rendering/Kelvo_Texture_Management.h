#pragma once
// The texture registry. Each loaded texture, material and tile remembers the reset group current
// when it was made; group 1 survives level resets, and Initialise makes group 3 current.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Texture_Management
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static u32 s_uCurResetGroup;
};
