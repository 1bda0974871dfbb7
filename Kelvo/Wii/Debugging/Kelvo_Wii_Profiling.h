#pragma once
// Profile bars: the engine's sections timed per slot (0 to 63) and drawn as bars. Sections are
// marked with StartProfile and StopProfile around the work; a slot's label is registered by its
// user; the graphics layer hands GPU profile starts and stops back from its draw-sync ring, and draws,
// clears and restarts the frame's profile at every copy. Nothing is timed or drawn yet.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_Profiling
{
public:
	static void Initialise();
	static void Shutdown();
	static void RegisterLabel(u32 uSlot, const char* szLabel);
	static void Render();
	static void ClearValues();
	static void StartGPUProfile(u32 uSlot);
	static void StopGPUProfile(u32 uSlot);
	static void StartProfile(u32 uSlot);
	static void StopProfile(u32 uSlot);
};
