#pragma once
// The render front end: the frame, passes and the debug-line renderer. Shutdown is split: EarlyShutdown first, LateShutdown near the end of the engine shutdown.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"

class Kelvo_Render
{
public:
	// The frame is drawn mirrored left to right: projection to the screen negates camera-space x.
	static bool s_bRenderMirrored;
	// Offset in pixels added to positions projected to the screen.
	static Kelvo_Vector_2 s_xSubPixelOffset;

	static void Initialise();
	static void Reset();
	static void EarlyShutdown();
	static void LateShutdown();
};
