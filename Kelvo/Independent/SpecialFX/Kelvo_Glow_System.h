#pragma once
// The glow's tint and level, which the level's weather sets (a tint of 0.5 grey and a level of 0.605
// before any), and a level for each camera (1 after a reset). The glow draws nothing on this console.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Glow_System
{
public:
	static constexpr u32 kuNumCameraLevels = 4;

	static void Initialise() { Platform_Initialise(); }
	static void Shutdown() { Platform_Shutdown(); }
	// Every camera's level 1; the tint and level are kept.
	static void Reset();
	static void SetGlowLevel(f32 fLevel);
	// Red, green and blue, each kept as the nearest of 256 steps; the alpha is dropped.
	static void SetGlowTint(f32 fRed, f32 fGreen, f32 fBlue);
	// From a level of 0.0001 up.
	static void Render();

	static void Platform_Initialise() {}
	static void Platform_Shutdown() {}
	static void Platform_Render(f32, f32, f32, f32) {}

	// Tint red, green, blue and the level.
	static f32 s_afColorParams[4];
	static f32 s_afCameraLevel[kuNumCameraLevels];
};
