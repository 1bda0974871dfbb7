#pragma once
// The level's weather: the sun (flags: bit 0 sun glare, bit 1 lens flare, bit 2 horizon glare; its
// position and colour) and the horizon glare's sizes, set by the level's WTHR chunk and kept through
// resets until the next; and the fog's lifecycle, which the weather owns. The glares draw nothing on
// this console.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Weather_System
{
public:
	static constexpr u32 kuSunGlare = 1u << 0, kuLensFlare = 1u << 1, kuHorizonGlare = 1u << 2;

	// Sun flags 0; the fog reset and started.
	static void Initialise();
	// The fog reset; the sun keeps its settings.
	static void Reset();
	static void Shutdown();
	static void Update() {}
	// Horizon glare, sun glare, lens flare, each when its flag is set.
	static void Render();

	static void Platform_Initialise() {}
	static void Platform_Reset() {}
	static void Platform_Shutdown() {}
	static void Platform_RenderHorizonGlare() {}
	static void Platform_RenderSunGlare() {}
	static void Platform_RenderLensFlare() {}

	static u32 s_uSunFlags;
	static Kelvo_Vector_3 s_xSunPos;
	static f32 s_fSunColourR, s_fSunColourG, s_fSunColourB;
	static f32 s_fHorizonGlareSizeDown, s_fHorizonGlareSizeUp;
};
