#pragma once
// The frame timer that every system reads for frame time, game time and frame rate.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Timers
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once at the end of every frame: measures the frame.
	static void HandlePrimaryTimer();

	static u32 s_uFrameNumber; // frames completed since start-up
};
