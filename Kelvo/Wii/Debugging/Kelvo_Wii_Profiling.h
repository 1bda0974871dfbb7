#pragma once
// Profile bars: the engine's sections timed per slot (0 to 63) and drawn as bars. Sections are
// marked with StartProfile and StopProfile around the work; a slot's label is registered by its
// user. Nothing is timed yet.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_Profiling
{
public:
	static void RegisterLabel(u32 uSlot, const char* szLabel);
	static void StartProfile(u32 uSlot);
	static void StopProfile(u32 uSlot);
};
