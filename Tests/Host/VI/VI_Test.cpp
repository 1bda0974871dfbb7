// The video interface: retraces in virtual time (waited for, or an idle yield), their callbacks in
// order, an engine-style buffer swap that waits on the callbacks and never hangs headless, and the
// PNG sink of shown frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXLeftOut.h"
#include "Host/OS/Host_Exit.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Host/SC/sc.h"
#include "Host/VI/Host_VI.h"
#include "Host/VI/Host_VideoSink.h"
#include "Host/VI/Host_Xfb.h"
#include "Host/VI/vi.h"
#include "Tests/Support/Test_PNG.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
struct VITest : ::testing::Test
{
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Host_VIReset();
		s_xEvents.clear();
		GXInit(s_aucFifo, sizeof(s_aucFifo));
		VIInit();
		VIConfigure(&GXNtsc480Prog);
	}
	void TearDown() override
	{
		Host_VIReset();
		Host_GetOptions() = m_xOptions;
		Host_TimeSetVirtual(m_bWasVirtual);
	}

	static void Pre(u32 uCount) { s_xEvents += "pre" + std::to_string(uCount) + " "; }
	static void Post(u32 uCount) { s_xEvents += "post" + std::to_string(uCount) + " "; }

	bool m_bWasVirtual = true;
	const Host_Options m_xOptions = Host_GetOptions();
	static inline std::string s_xEvents;
	static inline u8 s_aucFifo[64 * 1024];
};

TEST_F(VITest, WaitingForARetraceRunsItsCallbacksAndAdvancesOneFrame)
{
	EXPECT_EQ(VISetPreRetraceCallback(Pre), nullptr);
	EXPECT_EQ(VISetPostRetraceCallback(Post), nullptr);
	const OSTime iBefore = OSGetTime();
	VIWaitForRetrace();
	VIWaitForRetrace();
	EXPECT_EQ(OSGetTime() - iBefore, 2 * HOST_TICKS_PER_FRAME);
	EXPECT_EQ(s_xEvents, "pre1 post1 pre2 post2 ");
	EXPECT_EQ(VIGetRetraceCount(), 2u);
	EXPECT_EQ(VISetPreRetraceCallback(nullptr), &Pre);
	EXPECT_EQ(VIGetDTVStatus(), 1u);
	EXPECT_EQ(SCGetProgressiveMode(), SC_PROGRESSIVE_MODE_ON);
}

TEST_F(VITest, IdleYieldDeliversARetrace)
{
	VISetPreRetraceCallback(Pre);
	const OSTime iBefore = OSGetTime();
	OSYieldThread(); // no other thread is ready: the processor idles until the retrace
	EXPECT_EQ(s_xEvents, "pre1 ");
	EXPECT_EQ(OSGetTime() - iBefore, HOST_TICKS_PER_FRAME);
	Host_VIReset();
	OSYieldThread(); // without the video interface an idle yield just returns
	EXPECT_EQ(OSGetTime() - iBefore, HOST_TICKS_PER_FRAME);
}

// In real time a frame's own retrace comes at a 1/60 s boundary like any other, so frames that wait
// for none still run at 60 a second: seven such frames span at least five whole intervals (the first
// takes a boundary already passed, the next waits for one at most an interval away).
TEST_F(VITest, InRealTimeFramesThatWaitForNoRetraceKeepToSixtyASecond)
{
	Host_TimeSetVirtual(false);
	VIInit();
	Host_TimeEndOfFrame(); // ends the frame that earlier tests left open
	const u32 uRetraces = VIGetRetraceCount();
	const auto xStart = std::chrono::steady_clock::now();
	for (int i = 0; i < 7; ++i)
		Host_TimeEndOfFrame();
	const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - xStart).count();
	EXPECT_EQ(VIGetRetraceCount() - uRetraces, 7u);
	EXPECT_GE(dSeconds, 5.0 / 60.0);
}

// The engine's swap: frames are queued (draw syncs), rendered (draw done) and shown (pre-retrace
// callback), and the next frame yields until all three agree. Headless, each frame gets through.
struct SwapCounters
{
	static inline u32 s_uQueued = 0, s_uRendered = 0, s_uShown = 0;
	static inline void* s_apBuffers[2] = {};
	static inline int s_iCurrent = 0;
	static void DrawDone() { ++s_uRendered; }
	static void Retrace(u32)
	{
		if (s_uRendered != s_uShown)
		{
			VISetNextFrameBuffer(s_apBuffers[s_iCurrent ^ 1]);
			VIFlush();
			++s_uShown;
		}
	}
};

TEST_F(VITest, EngineStyleSwapNeverHangsHeadless)
{
	static u8 s_aucXfb[2][640 * 480 * 2];
	SwapCounters::s_apBuffers[0] = s_aucXfb[0];
	SwapCounters::s_apBuffers[1] = s_aucXfb[1];
	GXSetDrawDoneCallback(SwapCounters::DrawDone);
	VISetPreRetraceCallback(SwapCounters::Retrace);
	for (int iFrame = 0; iFrame < 5; ++iFrame)
	{
		int iYields = 0;
		while (SwapCounters::s_uShown != SwapCounters::s_uRendered || SwapCounters::s_uRendered != SwapCounters::s_uQueued)
		{
			OSYieldThread();
			ASSERT_LT(++iYields, 3);
		}
		GXSetDrawSync(0xFFFF);
		++SwapCounters::s_uQueued;
		GXCopyDisp(SwapCounters::s_apBuffers[SwapCounters::s_iCurrent], GX_TRUE);
		SwapCounters::s_iCurrent ^= 1;
		GXSetDrawDone();
	}
	EXPECT_EQ(SwapCounters::s_uQueued, 5u);
	EXPECT_EQ(SwapCounters::s_uShown, 4u);
	EXPECT_EQ(VIGetCurrentFrameBuffer(), s_aucXfb[1]); // frame 3's copy
	// The frame that waited ends with no further retrace; a main-loop frame that waited for none gets
	// one as it ends, which shows the last copy.
	Host_TimeEndOfFrame();
	EXPECT_EQ(VIGetRetraceCount(), 4u);
	Host_TimeEndOfFrame();
	EXPECT_EQ(VIGetRetraceCount(), 5u);
	EXPECT_EQ(SwapCounters::s_uShown, 5u);
	EXPECT_EQ(VIGetCurrentFrameBuffer(), s_aucXfb[0]); // frame 4's copy
}

// A drawn frame, copied and shown, lands in --dump-frames as frame_NNNNNN.png numbered by the
// main-loop frame, and in the --screenshot file asked for that frame; a black screen is black.
TEST_F(VITest, ShownFramesGoToPNGFiles)
{
	const std::string xDir = Test_ScratchDir("VI_PNG");
	const std::string xShot = xDir + "/shot.png";
	const u32 uFrame = Host_TimeFramesCompleted();
	Host_Options& rxOptions = Host_GetOptions();
	rxOptions.m_szDumpFrames = xDir.c_str();
	rxOptions.m_iNumScreenshots = 1;
	rxOptions.m_axScreenshots[0] = Host_FrameLine{uFrame + 1, xShot.c_str()};

	static u8 s_aucXfb[640 * 480 * 2];
	const f32 aafOrtho[4][4] = {{2.0f / 640.0f, 0, 0, -1}, {0, -2.0f / 480.0f, 0, 1}, {0, 0, 1, -1}, {0, 0, 0, 1}};
	GXSetProjection(aafOrtho, GX_ORTHOGRAPHIC);
	GXSetNumChans(1);
	GXSetCullMode(GX_CULL_NONE);
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	const f32 aafCorners[4][2] = {{100, 100}, {300, 100}, {300, 200}, {100, 200}};
	GXBegin(GX_QUADS, GX_VTXFMT0, 4);
	for (const auto& raf : aafCorners)
	{
		GXPosition3f32(raf[0], raf[1], 0);
		GXColor1u32(0x20C040FFu);
	}
	GXEnd();
	GXCopyDisp(s_aucXfb, GX_TRUE);
	VISetNextFrameBuffer(s_aucXfb);
	VISetBlack(FALSE);
	VIFlush();
	VIWaitForRetrace();

	char acName[32];
	std::snprintf(acName, sizeof(acName), "/frame_%06u.png", uFrame);
	u32 uWidth = 0, uHeight = 0;
	const std::vector<u8> aucDumped = Test_ReadPNG(xDir + acName, uWidth, uHeight);
	ASSERT_EQ(aucDumped.size(), 640u * 480 * 3);
	std::vector<u8> aucExpected(640 * 480 * 3);
	Host_XfbToRGB(s_aucXfb, 640, 480, aucExpected.data());
	EXPECT_EQ(aucDumped, aucExpected);
	EXPECT_NEAR(aucDumped[(150 * 640 + 200) * 3 + 1], 0xC0, 3);
	EXPECT_EQ(aucDumped[0], 0);
	EXPECT_TRUE(Test_ReadPNG(xShot, uWidth, uHeight).empty()); // not that frame yet

	Host_TimeEndOfFrame();
	VISetBlack(TRUE);
	VIFlush();
	VIWaitForRetrace();
	const std::vector<u8> aucShot = Test_ReadPNG(xShot, uWidth, uHeight);
	ASSERT_EQ(aucShot.size(), 640u * 480 * 3);
	EXPECT_EQ(aucShot, std::vector<u8>(640 * 480 * 3, 0));
}
} // namespace

// Headless, only what a screenshot may show is drawn: the frames from HOST_VIDEO_SINK_DRAW_AHEAD before
// its frame to its frame; with a dump, or "--draw-every-frame", every frame. A screenshot's frame shown from a display buffer
// copied from left-out draws stops the program rather than write a picture that was not drawn.
TEST_F(VITest, OnlyFramesAScreenshotMayShowAreDrawn)
{
	const std::string xShot = Test_ScratchDir("VI_LeftOut") + "/shot.png";
	const u32 uFrame = Host_TimeFramesCompleted();
	Host_Options& rxOptions = Host_GetOptions();
	rxOptions.m_iNumScreenshots = 1;
	rxOptions.m_axScreenshots[0] = Host_FrameLine{uFrame + HOST_VIDEO_SINK_DRAW_AHEAD + 1, xShot.c_str()};
	std::vector<bool> abMaySee;
	for (u32 i = 0; i < HOST_VIDEO_SINK_DRAW_AHEAD + 3; ++i, Host_TimeEndOfFrame())
		abMaySee.push_back(Host_VideoSinkMaySee());
	std::vector<bool> abExpected(HOST_VIDEO_SINK_DRAW_AHEAD + 3, true);
	abExpected.front() = abExpected.back() = false;
	EXPECT_EQ(abMaySee, abExpected);
	rxOptions.m_szDumpFrames = xShot.c_str();
	EXPECT_TRUE(Host_VideoSinkMaySee());
	rxOptions.m_szDumpFrames = nullptr;
	rxOptions.m_bDrawEveryFrame = true; // drawn, though not wanted: nothing is converted or written
	EXPECT_TRUE(Host_VideoSinkMaySee());
	EXPECT_FALSE(Host_VideoSinkWants(Host_TimeFramesCompleted()));
	rxOptions.m_bDrawEveryFrame = false;

	static u8 s_aucXfb[640 * 480 * 2];
	const Host_GXDrawFilter pfnOld = Host_GXSetDrawFilter([] { return false; });
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
	for (f32 f : {0.0f, 1.0f, 2.0f})
		GXPosition3f32(f, f * f, 0);
	GXEnd();
	GXCopyDisp(s_aucXfb, GX_TRUE);
	Host_GXSetDrawFilter(pfnOld);
	VISetNextFrameBuffer(s_aucXfb);
	VISetBlack(FALSE);
	VIFlush();
	rxOptions.m_axScreenshots[0].m_uFrame = Host_TimeFramesCompleted();
	EXPECT_EXIT(VIWaitForRetrace(), ::testing::ExitedWithCode(HOST_EXIT_PANIC),
				"frame " + std::to_string(Host_TimeFramesCompleted()) + " is wanted, but draws of its picture were left out");
	Host_GXLeftOutReset();
}

// The cable a test plugs in, and the field of the next retrace alternating with each retrace.
TEST_F(VITest, CableAndNextField)
{
	EXPECT_EQ(VIGetDTVStatus(), 1u);
	Host_VISetDTVStatus(0);
	EXPECT_EQ(VIGetDTVStatus(), 0u);
	Host_VISetDTVStatus(1);
	const u32 uField = VIGetNextField();
	VIWaitForRetrace();
	EXPECT_EQ(VIGetNextField(), uField ^ 1u);
}

// A file that cannot be written is reported: every screenshot, and the dump once, after which it stops.
TEST_F(VITest, UnwritableFramesAreReportedAndTheDumpStopsAtItsFirstFailure)
{
	const std::string xDir = Test_ScratchDir("VI_PNG_Unwritable");
	const std::string xFile = xDir + "/a-file", xDump = xFile + "/frames", xShot = xFile + "/shot.png";
	std::fclose(std::fopen(xFile.c_str(), "w"));
	const u32 uFrame = Host_TimeFramesCompleted();
	Host_Options& rxOptions = Host_GetOptions();
	rxOptions.m_szDumpFrames = xDump.c_str();
	rxOptions.m_iNumScreenshots = 1;
	rxOptions.m_axScreenshots[0] = Host_FrameLine{uFrame, xShot.c_str()};
	::testing::internal::CaptureStderr();
	VIWaitForRetrace();
	Host_TimeEndOfFrame();
	VIWaitForRetrace();
	const std::string xErr = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(xErr.find("--screenshot of frame " + std::to_string(uFrame) + ": cannot write " + xShot), std::string::npos)
		<< xErr;
	const size_t uDump = xErr.find("--dump-frames: cannot write " + xDump);
	EXPECT_NE(uDump, std::string::npos) << xErr;
	EXPECT_EQ(xErr.find("--dump-frames", uDump + 1), std::string::npos) << "reported once";
	EXPECT_FALSE(Host_VideoSinkWants(uFrame + 1)) << "the dump has stopped";
}

// The whole-buffer conversion (table-driven, for speed) gives what the per-pixel one does, for every
// Y and every third U and V from 0 to 255 (the products are linear: the ends of the clamp are what can
// go wrong).
TEST(Host_Xfb, TheBufferConversionEqualsThePixelConversion)
{
	constexpr u32 kuSteps = 86; // 0, 3, ..., 255
	std::vector<u8> aucXfb(512 * kuSteps * 2), aucRGB(512 * kuSteps * 3);
	u32 uDiffering = 0;
	for (u32 v = 0; v < 256; v += 3)
	{
		// Row u / 3 holds 256 pairs: (Y, U, 255 - Y, V) for every Y.
		for (u32 u = 0; u < 256; u += 3)
			for (u32 y = 0; y < 256; ++y)
			{
				u8* puc = &aucXfb[(u / 3 * 256 + y) * 4];
				puc[0] = u8(y), puc[1] = u8(u), puc[2] = u8(255 - y), puc[3] = u8(v);
			}
		Host_XfbToRGB(aucXfb.data(), 512, kuSteps, aucRGB.data());
		for (u32 i = 0; i < 512 * kuSteps; ++i)
		{
			const u8* pucPair = &aucXfb[i / 2 * 4];
			u8 aucExpected[3];
			Host_XfbDecodePixel(pucPair[(i & 1) * 2], pucPair[1], pucPair[3], aucExpected);
			uDiffering += std::memcmp(aucExpected, &aucRGB[i * 3], 3) != 0;
		}
	}
	EXPECT_EQ(uDiffering, 0u);
}
