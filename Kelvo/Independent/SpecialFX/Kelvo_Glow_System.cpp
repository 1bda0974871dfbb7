/*
 * Keeps the glow's tint and level in one array of four, which Render passes to the platform once
 * the level is high enough to show.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Glow_System.h"

#include <cmath>

f32 Kelvo_Glow_System::s_afColorParams[4] = {0.5f, 0.5f, 0.5f, 0.605f};
f32 Kelvo_Glow_System::s_afCameraLevel[kuNumCameraLevels] = {1.0f, 1.0f, 1.0f, 1.0f};

void Kelvo_Glow_System::Reset()
{
	for (f32& rfLevel : s_afCameraLevel)
		rfLevel = 1.0f;
}

void Kelvo_Glow_System::SetGlowLevel(f32 fLevel) { s_afColorParams[3] = fLevel; }

void Kelvo_Glow_System::SetGlowTint(f32 fRed, f32 fGreen, f32 fBlue)
{
	const f32 afTint[3] = {fRed, fGreen, fBlue};
	// A tint of 0.25 gives 63.75, rounded to 64 and kept as 64 / 255, about 0.251. Nothing is
	// clamped.
	for (u32 i = 0; i < 3; ++i)
		s_afColorParams[i] = std::round(255.0f * afTint[i]) / 255.0f;
}

void Kelvo_Glow_System::Render()
{
	if (s_afColorParams[3] >= 0.0001f)
		Platform_Render(s_afColorParams[0], s_afColorParams[1], s_afColorParams[2], s_afColorParams[3]);
}
