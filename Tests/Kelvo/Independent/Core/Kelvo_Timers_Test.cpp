// The frame timer over virtual ticks: exact and repeatable figures.
#include <gtest/gtest.h>

#include "Host/OS/Host_Time.h"
#include "Host/OS/OSTime.h"
#include "Kelvo/Independent/Core/Kelvo_Time_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

namespace
{
// Runs the frame timer on a virtual tick count instead of the real clock, so that rates, times and
// millisecond counts can be compared with worked figures. Before each test the fixture switches to
// virtual time, starts the console and initialises the timer; Frame then moves the clock on and
// lets the timer take up the change. The timer keeps its figures in statics shared by the tests,
// so each test relies on that fresh start or calls Reset itself.
constexpr s64 FREQUENCY = OS_TIMER_CLOCK;

class Kelvo_Timers_Test : public ::testing::Test
{
protected:
	// The virtual clock is set before the timer is initialised, because the start of the first
	// frame is taken there: a test that then advances half a frame reads exactly that half.
	void SetUp() override
	{
		Host_TimeSetVirtual(true);
		Host_TimeSetVirtualTicks(1000);
		Kelvo_CommandConsole::EarlyInitialise();
		Kelvo_Timers::Initialise();
	}
	void TearDown() override { Kelvo_CommandConsole::Shutdown(); }

	// The clock has to move before the timer is called, since a frame's length is the ticks passed
	// since the timer last looked.
	static void Frame(s64 iTicks)
	{
		Host_TimeAdvance(iTicks);
		Kelvo_Timers::HandlePrimaryTimer();
	}
};

struct FrameCase
{
	s64 m_iTicks;
	f32 m_fFrameRate;
	f32 m_fFrameTime;
	u32 m_uMilliSeconds; // added to the milliseconds since start
	f32 m_fServerTime;	 // added to the server absolute time
};
} // namespace

// One frame each from a fresh start: the rate is clamped to 5, the real time is not.
TEST_F(Kelvo_Timers_Test, OneFrameOfEachLength)
{
	// A quarter of a second would be a rate of 4, so the timer reports 5 and a frame time of 1/5 =
	// 0.2, while the milliseconds and the server time still grow by 250 and 0.25. Zero ticks come
	// out as a rate of 60 with no time added.
	const FrameCase axCases[] = {
		{HOST_TICKS_PER_FRAME, 60.0f, 1.0f / 60.0f, 17, 1.0f / 60.0f},
		{FREQUENCY / 30, 30.0f, 1.0f / 30.0f, 33, 1.0f / 30.0f},
		{FREQUENCY / 4, 5.0f, 0.2f, 250, 0.25f},
		{FREQUENCY, 5.0f, 0.2f, 1000, 1.0f},
		{0, 60.0f, 1.0f / 60.0f, 0, 0.0f},
		{FREQUENCY / 2000, 2000.0f, 0.0005f, 1, 0.0005f}, // half a millisecond rounds away from zero
		{FREQUENCY / 2500, 2500.0f, 0.0004f, 0, 0.0004f}, // 0.4 ms rounds to 0
	};
	for (const FrameCase& rxCase : axCases)
	{
		// Without a reset the server time would hold the sum of the cases so far, not the length
		// of this one frame.
		Kelvo_Timers::Reset();
		// The milliseconds are compared as a difference, so the check holds whether or not a reset
		// clears them.
		const u32 uMsBefore = Kelvo_Timers::s_uMilliSecondsSinceStart;
		Frame(rxCase.m_iTicks);
		EXPECT_EQ(Kelvo_Timers::s_fFrameRate, rxCase.m_fFrameRate) << rxCase.m_iTicks;
		EXPECT_EQ(Kelvo_Timers::s_fActualFrameRate, rxCase.m_fFrameRate) << rxCase.m_iTicks;
		EXPECT_FLOAT_EQ(Kelvo_Timers::s_fFrameTime, rxCase.m_fFrameTime) << rxCase.m_iTicks;
		EXPECT_EQ(Kelvo_Timers::s_uMilliSecondsSinceStart - uMsBefore, rxCase.m_uMilliSeconds) << rxCase.m_iTicks;
		EXPECT_FLOAT_EQ(Kelvo_Timers::s_fServerAbsoluteTime, rxCase.m_fServerTime) << rxCase.m_iTicks;
		// The previous frame is the one before the measured frame, and a reset leaves it at 1/60
		// whatever the case's own length.
		EXPECT_FLOAT_EQ(Kelvo_Timers::s_fPreviousFrameTime, 1.0f / 60.0f);
	}
}

TEST_F(Kelvo_Timers_Test, SixtyFramesMakeOneSecond)
{
	for (int i = 0; i < 60; ++i)
		Frame(HOST_TICKS_PER_FRAME);
	EXPECT_EQ(Kelvo_Timers::s_uFrameNumber, 60u);
	// Each frame's 16.67 ms is rounded to 17 before it is added, so sixty frames count 1020 ms,
	// not 1000.
	EXPECT_EQ(Kelvo_Timers::s_uMilliSecondsSinceStart, 60u * 17u);
	// Sixty single-precision sums of 1/60.
	EXPECT_EQ(Kelvo_Timers::s_fLocalUnscaledTime, 0.9999997f);
	EXPECT_EQ(Kelvo_Timers::s_fLocalScaledTime, 0.9999997f);
	EXPECT_EQ(Kelvo_Timers::s_fServerAbsoluteTime, 0.9999997f);
	EXPECT_EQ(Kelvo_Timers::s_fSmoothedFrameRate, 60.0f);
}

// The mean of the last ten rates; a reset refills the table with 60 but keeps the frame count.
TEST_F(Kelvo_Timers_Test, SmoothedRateAveragesTheLastTenFrames)
{
	// One rate of 30 among nine entries still at 60 gives (540 + 30) / 10 = 57; nine more frames
	// push out the last 60.
	Frame(FREQUENCY / 30);
	EXPECT_FLOAT_EQ(Kelvo_Timers::s_fSmoothedFrameRate, 57.0f);
	for (int i = 0; i < 9; ++i)
		Frame(FREQUENCY / 30);
	EXPECT_FLOAT_EQ(Kelvo_Timers::s_fSmoothedFrameRate, 30.0f);
	Kelvo_Timers::Reset();
	EXPECT_EQ(Kelvo_Timers::s_fSmoothedFrameRate, 60.0f);
	EXPECT_EQ(Kelvo_Timers::s_fLocalUnscaledTime, 0.0f);
	EXPECT_EQ(Kelvo_Timers::s_uFrameNumber, 10u);
	// Again one new rate among nine refilled entries: (540 + 10) / 10 = 55.
	Frame(FREQUENCY / 10);
	EXPECT_FLOAT_EQ(Kelvo_Timers::s_fSmoothedFrameRate, 55.0f);
}

TEST_F(Kelvo_Timers_Test, TimeScaleScalesGameTimeOnly)
{
	ASSERT_NE(Kelvo_CommandConsole_VarRepository::Find("Game.TimeScale"), nullptr);
	EXPECT_TRUE(Kelvo_CommandConsole_VarRepository::SetFloatValue("Game.TimeScale", 0.0f));
	Frame(HOST_TICKS_PER_FRAME);
	EXPECT_EQ(Kelvo_Timers::s_fGameTime, 0.0f);
	EXPECT_EQ(Kelvo_Timers::s_fLocalScaledTime, 0.0f);
	EXPECT_FLOAT_EQ(Kelvo_Timers::s_fLocalUnscaledTime, 1.0f / 60.0f);

	EXPECT_TRUE(Kelvo_CommandConsole_VarRepository::SetFloatValue("Game.TimeScale", 2.0f));
	// The refused 2.5 leaves the scale at 2, which the next frame shows with a game time of 2/60.
	EXPECT_FALSE(Kelvo_CommandConsole_VarRepository::SetFloatValue("Game.TimeScale", 2.5f));
	Frame(HOST_TICKS_PER_FRAME);
	EXPECT_FLOAT_EQ(Kelvo_Timers::s_fGameTime, 2.0f / 60.0f);
	// A reset puts the scale back to 1.
	Kelvo_Timers::Reset();
	EXPECT_EQ(Kelvo_Timers::s_fGameTimeScale, 1.0f);
}

TEST_F(Kelvo_Timers_Test, TimeInFrameAndTheTickWrap)
{
	// Only the clock moves here; the timer is not called, so the time in the frame counts from the
	// tick taken in SetUp.
	Host_TimeAdvance(HOST_TICKS_PER_FRAME / 2);
	EXPECT_FLOAT_EQ(Kelvo_Timers::GetTimeInFrame(), 1.0f / 120.0f);
	EXPECT_EQ(Kelvo_Timers::Platform_GetTicksInFrame(), static_cast<u32>(HOST_TICKS_PER_FRAME / 2));

	// Across the 32-bit wrap of the tick count.
	Host_TimeSetVirtualTicks((s64(1) << 32) - 100);
	// The reset takes the new tick count as the frame's start, 100 ticks below 2^32. The frame
	// then ends past the wrap, where the elapsed ticks come out right only if the subtraction is
	// done in unsigned 32 bits.
	Kelvo_Timers::Reset();
	const u32 uStart = Kelvo_Timers::Platform_GetCurTicks();
	Frame(HOST_TICKS_PER_FRAME);
	EXPECT_EQ(Kelvo_Timers::s_fFrameRate, 60.0f);
	EXPECT_EQ(Kelvo_Timers::Platform_GetElapsedTicks(uStart), static_cast<u32>(HOST_TICKS_PER_FRAME));
	EXPECT_EQ(Kelvo_Timers::Platform_TicksToSeconds(static_cast<u32>(FREQUENCY)), 1.0f);
	EXPECT_EQ(Kelvo_Timers::Platform_GetTickFrequency(), static_cast<f32>(FREQUENCY));
}

TEST_F(Kelvo_Timers_Test, NoServerClockAndNoDate)
{
	// The server time passed in is ignored: the clock stays unsynchronised and the absolute time
	// stays at 0.
	Kelvo_Timers::UpdateServerAbsoluteTime(12.0f, 0.1f, true);
	EXPECT_FALSE(Kelvo_Timers::HasServerAbsoluteTimeBeenSynchronised());
	EXPECT_EQ(Kelvo_Timers::s_fServerAbsoluteTime, 0.0f);
	const Kelvo_Time& rxTime = Kelvo_Time_System::GetCurrentDateAndTime();
	EXPECT_EQ(rxTime.m_usYear, 0);
	EXPECT_EQ(rxTime.m_ucMonth + rxTime.m_ucDayOfMonth + rxTime.m_ucDayOfWeek, 0);
	EXPECT_EQ(rxTime.m_ucHour + rxTime.m_ucMinute + rxTime.m_ucSecond, 0);
}
