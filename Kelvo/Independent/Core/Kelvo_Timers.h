#pragma once
// The frame timer that every system reads for frame time, game time and frame rate. It paces
// nothing: HandlePrimaryTimer, at the end of every frame, measures whatever time the frame took,
// clamps the rate to at least 5 frames per second, averages it over the last 10 frames and scales
// game time by "Game.TimeScale". Reset (before every level) restarts the rates and local times; the
// frame number and the milliseconds since start run on. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Timers
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once at the end of every frame: measures the frame.
	static void HandlePrimaryTimer();
	// Seconds since the current frame began.
	static f32 GetTimeInFrame();

	// The message layer's clock synchronisation: nothing to do on this platform, never synchronised.
	static void UpdateServerAbsoluteTime(f32 fServerTime, f32 fLatency, bool bGuaranteed);
	static bool HasServerAbsoluteTimeBeenSynchronised();

	// The platform's tick source: 32-bit tick counts, differences wrap harmlessly.
	static u32 Platform_GetCurTicks();
	static u32 Platform_GetElapsedTicks(u32 uStartTicks);
	static f32 Platform_TicksToSeconds(u32 uTicks);
	static f32 Platform_GetTickFrequency();
	static f32 Platform_GetDefaultFrameRate();
	// Ticks since the frame began; the second form also starts the next frame's count.
	static u32 Platform_GetTicksInFrame();
	static u32 Platform_GetTicksThisFrame();

	static constexpr u32 FPS_TABLE_SIZE = 10;
	static constexpr f32 MIN_FRAME_RATE = 5.0f;

	static u32 s_uFrameNumber;			  // frames completed since start-up
	static u32 s_uMilliSecondsSinceStart; // real milliseconds since start-up
	static f32 s_fTickFrequency;
	static f32 s_fTicksPerMilliSecond;
	static f32 s_fFrameRate; // of the last frame, at least 5
	static f32 s_fActualFrameRate;
	static f32 s_fFrameTime; // seconds of the last frame, at most 0.2
	static f32 s_fActualFrameTime;
	static f32 s_fPreviousFrameTime;
	static f32 s_fSmoothedFrameRate; // mean of the last 10 frame rates
	static f32 s_fGameTime;			 // game seconds of the last frame
	static f32 s_fGameTimeScale;	 // "Game.TimeScale"
	static f32 s_fLocalUnscaledTime; // since the last reset
	static f32 s_fLocalScaledTime;
	static f32 s_fServerAbsoluteTime; // real seconds since the last reset, not clamped
	// Pacing settings: all off, and nothing sets them.
	static f32 s_fFixedFrameTime;
	static f32 s_fFixedFrameRate;
	static f32 s_fMaxFrameRate;

private:
	static void Platform_Initialise();
	static void RecordFrameRate(f32 fFrameRate);
};
