// Profiling timers and the profile bars: timers' totals, counts and limits; a section's command-buffer
// bytes and graphics-processor time; the bars' scale over frames of known length, and the bars by
// their pixels.
#include "Kelvo/Wii/Debugging/Kelvo_Wii_Profiling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"

namespace
{
typedef Kelvo_Profiling_System Timers;
typedef Kelvo_Wii_Profiling Bars;

constexpr s64 kiTicksPerMs = 60750;

// Virtual time for one test.
class VirtualTime
{
public:
	VirtualTime() : m_bWas(Host_TimeIsVirtual()) { Host_TimeSetVirtual(true); }
	~VirtualTime() { Host_TimeSetVirtual(m_bWas); }

private:
	bool m_bWas;
};

// The render front end over a disc holding the white pixel that plain rectangles draw with.
class ProfileBarsTest : public ::testing::Test
{
protected:
	ProfileBarsTest() { m_xDisc.WriteWhitePixel(); }

	// A frame lasting fMs milliseconds (from one buffer copy to the next), during which rxDraw runs.
	template <typename F> static void FrameOf(f32 fMs, F&& rxDraw)
	{
		Test_Render::Frame([&] {
			Host_TimeAdvance(s64(fMs * kiTicksPerMs) - HOST_TICKS_PER_FRAME);
			rxDraw();
		});
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};
} // namespace

TEST(Kelvo_Profiling_System, TimersSumTheirTimingsUntilResetAndKeepTheirLongest)
{
	VirtualTime xTime;
	Timers::Initialise();
	for (s32 i = 0; i < Timers::kiNumTimers; ++i)
		ASSERT_EQ(Timers::CreateTimer(), i);
	EXPECT_EQ(Timers::CreateTimer(), -1) << "the table is full";
	Timers::DestroyTimer(5);
	ASSERT_EQ(Timers::CreateTimer(), 5);

	Timers::StartTiming(5);
	Host_TimeAdvance(1000);
	Timers::StartTiming(5); // already timing: the first start stands
	Host_TimeAdvance(2000);
	EXPECT_EQ(Timers::StopTiming(5), 3000u);
	EXPECT_EQ(Timers::StopTiming(5), 0u) << "not timing";
	Timers::StartTiming(5);
	Host_TimeAdvance(500);
	EXPECT_EQ(Timers::StopTiming(5), 500u);
	const Timers::Timer* pxTimer = Timers::GetTimer(5);
	EXPECT_EQ(pxTimer->m_xTotalDuration, 3500u);
	EXPECT_EQ(pxTimer->m_uTriggerCount, 2u);
	EXPECT_EQ(pxTimer->m_xMaxDuration, 3000u);
	EXPECT_FLOAT_EQ(Timers::GetTotalDuration(5), 3500.0f / 60750000.0f);

	Timers::ResetTimer(5);
	EXPECT_EQ(pxTimer->m_xTotalDuration, 0u);
	EXPECT_EQ(pxTimer->m_uTriggerCount, 0u);
	EXPECT_EQ(pxTimer->m_xMaxDuration, 3000u) << "a reset keeps the longest timing";
	Timers::DestroyTimer(5);
	Timers::StartTiming(5);
	Host_TimeAdvance(100);
	EXPECT_EQ(Timers::StopTiming(5), 0u) << "a free timer does not time";
	EXPECT_EQ(Timers::GetTotalDuration(-1), 0.0f);
	EXPECT_EQ(Timers::StopTiming(64), 0u);
	Timers::Initialise();
}

// The bytes from the recorded start to the write position, across the ring's end; a position that has
// not moved counts nothing (not a whole buffer).
TEST_F(ProfileBarsTest, ASectionCountsTheCommandBytesItWroteAndNoneWhenThePositionStayed)
{
	GXFifoObj* pxFifo = GXGetCPUFifo();
	ASSERT_NE(pxFifo, nullptr);
	const u32 uSize = GXGetFifoSize(pxFifo);
	Bars::StartProfile(9);
	void* pvWrite = nullptr;
	GXGetFifoPtrs(pxFifo, nullptr, &pvWrite);
	const u32 uPosition = u32(static_cast<u8*>(pvWrite) - static_cast<u8*>(GXGetFifoBase(pxFifo)));
	ASSERT_GT(uPosition, 200u);
	const struct
	{
		u32 m_uStart;
		u32 m_uBytes;
	} axCases[] = {{uPosition, 0}, {uPosition - 100, 100}, {uPosition + 100, uSize - 100}};
	for (const auto& rxCase : axCases)
	{
		Bars::g_aiProfileFifoSizes[9] = 0;
		Bars::g_aiProfileFifoBufs[9] = rxCase.m_uStart;
		Bars::StopProfile(9);
		EXPECT_EQ(Bars::g_aiProfileFifoSizes[9], rxCase.m_uBytes) << "from " << rxCase.m_uStart << " to " << uPosition;
		// The stop's own token moved the position on: back to where the case began.
		GXInitFifoPtrs(pxFifo, pvWrite, pvWrite);
	}

	// A real section: the rectangle's commands lie between the start's token and the stop.
	Bars::g_aiProfileFifoSizes[9] = 0;
	Bars::StartProfile(9);
	const u32 uStart = Bars::g_aiProfileFifoBufs[9];
	Kelvo_DrawDebugRectangle(0, 0, 8, 8, 0xFFFFFFFF, KELVO_TRANSLUCENCY_OFF);
	GXGetFifoPtrs(pxFifo, nullptr, &pvWrite);
	const u32 uEnd = u32(static_cast<u8*>(pvWrite) - static_cast<u8*>(GXGetFifoBase(pxFifo)));
	Bars::StopProfile(9);
	EXPECT_EQ(Bars::g_aiProfileFifoSizes[9], uEnd - uStart);
	EXPECT_GT(uEnd - uStart, 5u) << "more than the start's token";

	Bars::g_aiProfileFifoSizes[10] = 7;
	Bars::StopProfile(10);
	EXPECT_EQ(Bars::g_aiProfileFifoSizes[10], 7u) << "a slot never started does nothing";
}

// The graphics processor reaches a section's tokens as they are queued here; an interval of more than
// 33 whole milliseconds adds nothing.
TEST_F(ProfileBarsTest, GraphicsIntervalsAddUpToThirtyThreeWholeMilliseconds)
{
	const struct
	{
		s64 m_iTicks;
		u32 m_uAdded;
	} axCases[] = {{kiTicksPerMs, u32(kiTicksPerMs)}, {34 * kiTicksPerMs - 1, u32(34 * kiTicksPerMs - 1)}, {34 * kiTicksPerMs, 0}};
	for (const auto& rxCase : axCases)
	{
		Bars::g_aiProfileGPUDurations[11] = 0;
		Bars::StartProfile(11);
		Host_TimeAdvance(rxCase.m_iTicks);
		Bars::StopProfile(11);
		EXPECT_EQ(Bars::g_aiProfileGPUDurations[11], rxCase.m_uAdded) << rxCase.m_iTicks << " ticks";
	}
	Bars::ClearValues();
	EXPECT_EQ(Bars::g_aiProfileGPUDurations[11], 0u);
	EXPECT_EQ(Bars::g_aiProfileFifoSizes[11], 0u);
	EXPECT_EQ(Timers::GetTotalDuration(Bars::g_aiProfileTimerHandles[11]), 0.0f);
}

// 40 ms gives 3 divisions; 20 ms frames keep them for 8 frames, then show 2; past 12/60 s, 12.
TEST_F(ProfileBarsTest, TheScaleFollowsTheFrameHoldingAShrinkForEightFrames)
{
	ASSERT_TRUE(Test_Render::Console("Wii.RenderProfileBars 1"));
	FrameOf(20.0f, [] {}); // slot 0 starts timing at the first copy
	const struct
	{
		f32 m_fMs;
		s32 m_iDivisions;
	} axFrames[] = {{40, 3}, {20, 3}, {20, 3}, {20, 3}, {20, 3}, {20, 3}, {20, 3}, {20, 3}, {20, 3},
					{20, 2}, {20, 2}, {40, 3}, {20, 3}, {250, 12}, {190, 12}, {20, 12}};
	for (size_t i = 0; i < std::size(axFrames); ++i)
	{
		FrameOf(axFrames[i].m_fMs, [] {});
		EXPECT_EQ(Bars::ls_iLastDivisions, axFrames[i].m_iDivisions) << "frame " << i << " of " << axFrames[i].m_fMs << " ms";
	}
	ASSERT_TRUE(Test_Render::Console("Wii.RenderProfileBars 0"));
}

// A 40 ms frame in which slot 2 ran 5 ms and slot 3 10 ms: three divisions of 181.3 pixels; on the
// processor bar slot 2 from x = 48 for 54.4 pixels, slot 3 for 108.8, the rest of the frame in green
// up to 48 + 544 x 2.4 / 3 = 483.2; the graphics processor's bar the same two. The display's shared
// chroma blurs colour edges over two pixels, so the points keep clear of them.
TEST_F(ProfileBarsTest, BarsShowEachSlotsShareOfTheFrameInItsColour)
{
	ASSERT_TRUE(Test_Render::Console("Wii.RenderProfileBars 1"));
	FrameOf(20.0f, [] {});
	const Test_Picture xPicture = Test_Render::Picture("bars", [] {
		Host_TimeAdvance(s64(40 * kiTicksPerMs) - HOST_TICKS_PER_FRAME - 15 * kiTicksPerMs);
		Bars::StartProfile(2);
		Host_TimeAdvance(5 * kiTicksPerMs);
		Bars::StopProfile(2);
		Bars::StartProfile(3);
		Host_TimeAdvance(10 * kiTicksPerMs);
		Bars::StopProfile(3);
	});
	ASSERT_TRUE(Test_Render::Console("Wii.RenderProfileBars 0"));
	ASSERT_EQ(xPicture.m_uWidth, 640u);
	const u32 uGrey6 = 0x666666, uGrey3 = 0x333333, uSlot2 = 0x22FF22, uSlot3 = 0xFF2222, uRest = 0x80FF00;
	const struct
	{
		u32 x, y, m_uRGB;
	} axPixels[] = {
		{47, 60, 0x000000}, {49, 49, uGrey6}, {228, 49, uGrey6}, {231, 49, uGrey3}, {408, 49, uGrey3}, {412, 49, uGrey6},
		{590, 77, uGrey6},	{593, 60, 0x000000}, {49, 79, 0x000000},
		{49, 51, uSlot2},	{99, 53, uSlot2},	{106, 50, uSlot3}, {208, 53, uSlot3}, {215, 51, uRest}, {480, 51, uRest},
		{487, 51, uGrey6},	{49, 55, uGrey6},	{49, 61, uSlot2}, {106, 62, uSlot3}, {215, 61, uGrey6}};
	for (const auto& rxPixel : axPixels)
		EXPECT_TRUE(Test_PixelNear(xPicture.Pixel(rxPixel.x, rxPixel.y), rxPixel.m_uRGB))
			<< "(" << rxPixel.x << ", " << rxPixel.y << ") is " << int(xPicture.Pixel(rxPixel.x, rxPixel.y)[0]) << ","
			<< int(xPicture.Pixel(rxPixel.x, rxPixel.y)[1]) << "," << int(xPicture.Pixel(rxPixel.x, rxPixel.y)[2]);
}
