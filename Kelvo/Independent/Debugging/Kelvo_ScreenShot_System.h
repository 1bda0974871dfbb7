#pragma once
// The hi-res screenshot's settings, kept through the "SShot" console commands: the magnification and
// the anti-aliasing sample offsets, a Poisson-disc pattern within a square around the pixel centre,
// regenerated (from the same seed, so the same settings give the same pattern) whenever a setting
// changes. Taking the screenshot belongs to the renderer; nothing on this platform starts one.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_IntVector_2.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"

class Kelvo_ScreenShot_System
{
public:
	static constexpr u32 MAX_MAGNIFY = 16;
	static constexpr u32 MAX_SUB_PIXEL_OFFSETS = 128;

	// Registers "SShotMag", "SShotAADist" and "SShotAAWidth" until shutdown.
	static void AddConsoleCommands();
	static void GeneratePoissonDiscSamples();
	// Any of the three may be null; a platform that knows no size writes nothing.
	static void Platform_GetScreenDimensions(Kelvo_IntVector_2* pxFirst, Kelvo_IntVector_2* pxSize, u32* puCount);

	static bool ConsoleCmd_SShotMag(unsigned int uMagnify, bool bNoParameter, bool bHelp);
	static bool ConsoleCmd_SShotAADist(float fDist, bool bNoParameter, bool bHelp);
	static bool ConsoleCmd_SShotAAWidth(float fWidth, bool bNoParameter, bool bHelp);

	static u32 g_uMagnify;
	static f32 g_fMinDistBetweenSamples; // pixels
	static f32 g_fSampledPixelWidth;	 // side of the square the samples lie in, pixels
	static f32 g_afMinSamplingDist[MAX_MAGNIFY]; // remembered per magnification 1 to 16
	static Kelvo_Vector_2 g_axSubPixelOffsets[MAX_SUB_PIXEL_OFFSETS];
	static u32 g_uNumSubPixelOffsets;

	// Screenshot states that the renderer reads.
	static bool s_bTakeScreenShot;
	static bool s_bTakingHiResScreenshot;
	static bool s_bWaitingForHiResShotInput;
};
