/*
 * Measures each frame in platform ticks and derives the frame rate, frame time and running clocks
 * from it, all held in statics that other code reads directly. Initialise must come first, since
 * it runs Reset, which sets the tick frequency that later calls divide by. HandlePrimaryTimer then
 * advances everything once per frame and feeds the smoothed rate.
 */
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

u32 Kelvo_Timers::s_uFrameNumber = 0;
u32 Kelvo_Timers::s_uMilliSecondsSinceStart = 0;
f32 Kelvo_Timers::s_fTickFrequency = 0.0f;
f32 Kelvo_Timers::s_fTicksPerMilliSecond = 0.0f;
f32 Kelvo_Timers::s_fFrameRate = 0.0f;
f32 Kelvo_Timers::s_fActualFrameRate = 0.0f;
f32 Kelvo_Timers::s_fFrameTime = 0.0f;
f32 Kelvo_Timers::s_fActualFrameTime = 0.0f;
f32 Kelvo_Timers::s_fPreviousFrameTime = 0.0f;
f32 Kelvo_Timers::s_fSmoothedFrameRate = 0.0f;
f32 Kelvo_Timers::s_fGameTime = 0.0f;
f32 Kelvo_Timers::s_fGameTimeScale = 1.0f;
f32 Kelvo_Timers::s_fLocalUnscaledTime = 0.0f;
f32 Kelvo_Timers::s_fLocalScaledTime = 0.0f;
f32 Kelvo_Timers::s_fServerAbsoluteTime = 0.0f;
f32 Kelvo_Timers::s_fFixedFrameTime = 0.0f;
f32 Kelvo_Timers::s_fFixedFrameRate = 0.0f;
f32 Kelvo_Timers::s_fMaxFrameRate = 0.0f;

namespace
{
f32 g_afFPSTable[Kelvo_Timers::FPS_TABLE_SIZE];
u32 g_uCurFPSTableEntry = 0;
f32 g_fFixedGameTime = 0.0f;

// Nearest whole number, halves away from zero.
s32 RoundHalfAway(f32 f) { return static_cast<s32>(f > 0.0f ? f + 0.5f : f - 0.5f); }
} // namespace

void Kelvo_Timers::Initialise()
{
	Platform_Initialise();
	s_uFrameNumber = 0;
	s_uMilliSecondsSinceStart = 0;
	Reset();
	Kelvo_CommandConsole::AddVar(u"Game.TimeScale", &s_fGameTimeScale, 0.0f, 2.0f,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

void Kelvo_Timers::Reset()
{
	// The count is discarded; the call is made to start a new one, so that time spent before the
	// reset is not charged to the next frame.
	Platform_GetTicksThisFrame();
	s_fTickFrequency = Platform_GetTickFrequency();
	// In double, so that the console's 60,750 ticks per millisecond come out whole.
	s_fTicksPerMilliSecond = static_cast<f32>(0.001 * s_fTickFrequency);

	const f32 fRate = Platform_GetDefaultFrameRate();
	s_fFrameRate = s_fSmoothedFrameRate = s_fActualFrameRate = fRate;
	s_fFrameTime = s_fPreviousFrameTime = s_fActualFrameTime = 1.0f / fRate;
	// Filling the whole ring makes the mean start at the default rate, and lets the write index
	// stay wherever it was.
	for (f32& rf : g_afFPSTable)
		rf = fRate;

	s_fLocalUnscaledTime = s_fLocalScaledTime = 0.0f;
	g_fFixedGameTime = s_fFixedFrameRate = s_fFixedFrameTime = 0.0f;
	s_fServerAbsoluteTime = 0.0f;
	// This also undoes a scale set through the console variable.
	s_fGameTimeScale = 1.0f;
}

void Kelvo_Timers::Shutdown() {}

void Kelvo_Timers::HandlePrimaryTimer()
{
	const f32 fTicksThisFrame = static_cast<f32>(Platform_GetTicksThisFrame());
	// At 60,750 ticks per millisecond, a frame of 1,012,500 ticks is 16.67 ms and adds 17.
	s_uMilliSecondsSinceStart += static_cast<u32>(RoundHalfAway(fTicksThisFrame / s_fTicksPerMilliSecond));
	const f32 fUncappedFrameTime = fTicksThisFrame / s_fTickFrequency;
	// Must be saved before the new frame time overwrites it below.
	s_fPreviousFrameTime = s_fFrameTime;

	// A frame of zero ticks takes the default rate, which avoids a division by zero.
	f32 fFrameRate = fTicksThisFrame != 0.0f ? s_fTickFrequency / fTicksThisFrame : Platform_GetDefaultFrameRate();
	// A frame of 2 seconds has a rate of 0.5, raised here to 5, so the local clocks see 0.2
	// seconds while the server time still gains the full 2.
	if (fFrameRate < MIN_FRAME_RATE)
		fFrameRate = MIN_FRAME_RATE;
	s_fFrameRate = s_fActualFrameRate = fFrameRate;

	s_fFrameTime = s_fActualFrameTime = 1.0f / fFrameRate;
	s_fLocalUnscaledTime += s_fFrameTime;
	s_fGameTime = s_fFrameTime * s_fGameTimeScale;
	s_fLocalScaledTime += s_fGameTime;
	++s_uFrameNumber;

	RecordFrameRate(fFrameRate);
	s_fServerAbsoluteTime += fUncappedFrameTime;
}

// Into the ring of the last 10 rates, whose mean is the smoothed rate.
void Kelvo_Timers::RecordFrameRate(f32 fFrameRate)
{
	g_afFPSTable[g_uCurFPSTableEntry] = fFrameRate;
	if (++g_uCurFPSTableEntry == FPS_TABLE_SIZE)
		g_uCurFPSTableEntry = 0;
	f32 fSum = 0.0f;
	for (f32 f : g_afFPSTable)
		fSum += f;
	// The factor is one over FPS_TABLE_SIZE; change both together.
	s_fSmoothedFrameRate = 0.1f * fSum;
}

f32 Kelvo_Timers::GetTimeInFrame() { return static_cast<f32>(Platform_GetTicksInFrame()) / s_fTickFrequency; }

void Kelvo_Timers::UpdateServerAbsoluteTime(f32, f32, bool) {}

bool Kelvo_Timers::HasServerAbsoluteTimeBeenSynchronised() { return false; }
