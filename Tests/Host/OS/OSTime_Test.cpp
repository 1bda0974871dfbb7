/*
 * Checks the host clock in both of its modes. In virtual time the clock moves by whole frames or
 * by explicit steps, so the tests can demand exact tick counts; in real time it follows the host's
 * clock and only a range can be checked. The mode belongs to the whole process, so the fixture and
 * the real-time test each put back the one they found.
 */
#include <gtest/gtest.h>

#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"

namespace
{
struct VirtualTime : ::testing::Test
{
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Host_TimeEndOfFrame(); // start at a frame boundary, whatever earlier tests left
	}
	void TearDown() override { Host_TimeSetVirtual(m_bWasVirtual); }
	bool m_bWasVirtual = true;
};
} // namespace

TEST_F(VirtualTime, AdvancesOneFrameAtEndOfFrameOrAtRetraceButNeverBoth)
{
	Host_TimeSetVirtualTicks(1000);
	Host_TimeEndOfFrame();
	EXPECT_EQ(OSGetTime(), 1000 + HOST_TICKS_PER_FRAME);
	Host_TimeRetraceWait();
	Host_TimeEndOfFrame(); // this frame already waited for a retrace
	EXPECT_EQ(OSGetTime(), 1000 + 2 * HOST_TICKS_PER_FRAME);
	Host_TimeEndOfFrame();
	EXPECT_EQ(OSGetTime(), 1000 + 3 * HOST_TICKS_PER_FRAME);
	EXPECT_EQ(HOST_TICKS_PER_FRAME * 60, static_cast<s64>(OS_TIMER_CLOCK));
}

TEST_F(VirtualTime, TickCounterWrapsAt32BitsAndDifferencesSurviveOneWrap)
{
	// Starts 100 ticks below the 32-bit limit, so one frame carries the counter past zero;
	// unsigned subtraction still gives the frame's length.
	Host_TimeSetVirtualTicks(0xFFFFFFFFll - 100);
	const OSTick uBefore = OSGetTick();
	Host_TimeAdvance(HOST_TICKS_PER_FRAME);
	const OSTick uAfter = OSGetTick();
	EXPECT_LT(uAfter, uBefore);
	EXPECT_EQ(static_cast<u32>(uAfter - uBefore), static_cast<u32>(HOST_TICKS_PER_FRAME));
}

TEST(RealTime, TicksFollowTheHostClockAtTheConsoleRate)
{
	const bool bWasVirtual = Host_TimeIsVirtual();
	Host_TimeSetVirtual(false);
	const OSTime iStart = OSGetTime();
	OSSleepTicks(OSMillisecondsToTicks(20));
	const OSTime iElapsed = OSGetTime() - iStart;
	Host_TimeSetVirtual(bWasVirtual);
	EXPECT_GE(iElapsed, OSMillisecondsToTicks(20));
	EXPECT_LT(iElapsed, OSMillisecondsToTicks(2000));
}
