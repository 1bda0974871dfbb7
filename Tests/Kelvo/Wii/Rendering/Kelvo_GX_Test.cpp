// The GX layer: start-up in its order, the frame bracket and its lock, swap pacing, the draw-sync
// ring, the reset button, projections, viewing areas, depth and vertex formats.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Host/SC/Host_SC.h"
#include "Host/SC/sc.h"
#include "Host/VI/Host_VI.h"
#include "Host/VI/vi.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_Render.h"

namespace
{
struct Kelvo_GXTest : ::testing::Test
{
	Test_Render m_xRender;
};

void EmptyFrame()
{
	Kelvo_GX::BeginFrame();
	Kelvo_GX::EndFrame();
	Host_TimeEndOfFrame();
}

const Host_GXTransformRegs& Transform() { return g_xHostGX.m_xTransform; }
} // namespace

// Progressive scan needs both the setting and a digital cable; otherwise the interlaced mode.
TEST(Kelvo_GXVideoMode, ProgressiveOnlyWithTheSettingAndADigitalCable)
{
	struct Case
	{
		u8 m_ucSetting;
		u32 m_uCable;
		u32 m_uMode;
	};
	const Case axCases[] = {{SC_PROGRESSIVE_MODE_ON, 1, VI_TVMODE_NTSC_PROG},
							{SC_PROGRESSIVE_MODE_ON, 0, VI_TVMODE_NTSC_INT},
							{SC_PROGRESSIVE_MODE_OFF, 1, VI_TVMODE_NTSC_INT}};
	for (const Case& rxCase : axCases)
	{
		Host_SCSetProgressiveMode(rxCase.m_ucSetting);
		Host_VISetDTVStatus(rxCase.m_uCable);
		{
			Test_Render xRender;
			EXPECT_EQ(Kelvo_GX::s_xRenderModeObj.viTVmode, rxCase.m_uMode);
		}
	}
	Host_SCSetProgressiveMode(SC_PROGRESSIVE_MODE_ON);
	Host_VISetDTVStatus(1);
}

TEST_F(Kelvo_GXTest, StartUpLeavesBuffersFifoCopyAndStatesReady)
{
	EXPECT_NE(Kelvo_GX::s_pvFrameBuffer1, nullptr);
	EXPECT_NE(Kelvo_GX::s_pvFrameBuffer2, nullptr);
	EXPECT_EQ(Kelvo_GX::s_pvCurrentBuffer, Kelvo_GX::s_pvFrameBuffer2);
	// Buffer 1 (cleared, black) is on the way to the screen, which stays black.
	EXPECT_EQ(VIGetNextFrameBuffer(), Kelvo_GX::s_pvFrameBuffer1);
	EXPECT_EQ(GXGetCPUFifo(), Kelvo_GX::pxDefaultFifoObj);
	EXPECT_EQ(GXGetGPFifo(), Kelvo_GX::pxDefaultFifoObj);
	EXPECT_EQ(GXGetFifoSize(Kelvo_GX::pxDefaultFifoObj), 0x480000u);
	EXPECT_EQ(g_xHostGX.m_xCopy.m_uClearZ, 0xFFFFFFu);
	EXPECT_EQ(g_xHostGX.m_xCopy.m_uDstHeight, 480u);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucPixelFmt, GX_PF_RGB8_Z24);

	const Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	for (int iIndex : rxStates.TextureIndex)
		EXPECT_EQ(iIndex, -1);
	EXPECT_TRUE(rxStates.DitheringMode && rxStates.ZBufferEnabled && rxStates.ZBufferWriteEnabled && rxStates.AlphaTest);
	EXPECT_EQ(rxStates.ZBufferCompareMode, KELVO_ZBUFFERCMP_LESSEQUAL);
	EXPECT_EQ(rxStates.TranslucencyMode, KELVO_TRANSLUCENCY_OFF);
	EXPECT_EQ(rxStates.m_eCullMode, KELVO_CULLMODE_NONE);
	// The first alpha test went out with the reference the cache held before 10 was stored.
	EXPECT_EQ(rxStates.m_iAlphaTestRef, 10);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaComp0, GX_GREATER);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaRef0, 0);
	EXPECT_TRUE(Test_Render::Console("Wii.SyncEOF"));
}

TEST(Kelvo_GXStartUp, DisplayBuffersThatDoNotFitStopWithOutOfMEM2Memory)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
		{
			Kelvo_Wii_MEM2::Allocate(1, false);
			Kelvo_Wii_MEM2::Allocate(Kelvo_Wii_MEM2::GetTotalSize() - Kelvo_Wii_MEM2::GetAllocatedBytes() - 1000000, false);
			Test_Render xRender;
		},
		::testing::ExitedWithCode(3), "Out of MEM2 memory");
}

TEST_F(Kelvo_GXTest, InitVertexFormatsSetsTheEngineFormatsThenTheGameHook)
{
	static bool s_bHookRan = false;
	Kelvo_GX::s_pfnVertexFormatSetupCB = [] { s_bHookRan = true; };
	Kelvo_GX::InitVertexFormats();
	Kelvo_GX::s_pfnVertexFormatSetupCB = nullptr;
	EXPECT_TRUE(s_bHookRan);
	struct Case
	{
		GXVtxFmt m_eFmt;
		GXAttr m_eAttr;
		GXCompCnt m_eCount;
		GXCompType m_eType;
		u8 m_ucFrac;
	};
	const Case axCases[] = {
		{GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGB, GX_RGB565, 0}, {GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_S16, 10},
		{GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_S16, 10},	{GX_VTXFMT1, GX_VA_NRM, GX_NRM_XYZ, GX_S16, 14},
		{GX_VTXFMT2, GX_VA_POS, GX_POS_XY, GX_F32, 0},		{GX_VTXFMT3, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0},
		{GX_VTXFMT4, GX_VA_CLR1, GX_CLR_RGBA, GX_RGBA8, 0}, {GX_VTXFMT4, GX_VA_TEX1, GX_TEX_ST, GX_F32, 0},
		{GX_VTXFMT6, GX_VA_POS, GX_POS_XYZ, GX_S16, 10},
	};
	for (const Case& rxCase : axCases)
	{
		GXCompCnt eCount;
		GXCompType eType;
		u8 ucFrac;
		GXGetVtxAttrFmt(rxCase.m_eFmt, rxCase.m_eAttr, &eCount, &eType, &ucFrac);
		EXPECT_EQ(eCount, rxCase.m_eCount) << rxCase.m_eFmt << "/" << rxCase.m_eAttr;
		EXPECT_EQ(eType, rxCase.m_eType) << rxCase.m_eFmt << "/" << rxCase.m_eAttr;
		EXPECT_EQ(ucFrac, rxCase.m_ucFrac) << rxCase.m_eFmt << "/" << rxCase.m_eAttr;
	}
}

// Thousands of frames on virtual time: one retrace each, every frame drawn and shown, never a hang;
// the screen is black until the first swap.
TEST_F(Kelvo_GXTest, SwapsArePacedOneRetraceAFrameAndTheScreenStaysBlackUntilTheFirst)
{
	EXPECT_TRUE(Kelvo_GX::s_bFirstFrame);
	EmptyFrame();
	EXPECT_FALSE(Kelvo_GX::s_bFirstFrame);
	EXPECT_EQ(Kelvo_GX::s_uFramesQueued, 1u);
	EXPECT_EQ(Kelvo_GX::s_uFramesRendered, 1u);
	EXPECT_EQ(Kelvo_GX::s_uFramesShown, 0u);
	const u32 uRetraces = VIGetRetraceCount();
	const OSTime iStart = OSGetTime();
	constexpr u32 kuFrames = 1000;
	for (u32 f = 1; f < kuFrames; ++f)
		EmptyFrame();
	EXPECT_EQ(Kelvo_GX::s_uFramesQueued, kuFrames);
	EXPECT_EQ(Kelvo_GX::s_uFramesShown, kuFrames - 1);
	EXPECT_EQ(VIGetRetraceCount() - uRetraces, kuFrames - 1);
	EXPECT_EQ(OSGetTime() - iStart, OSTime(kuFrames - 1) * HOST_TICKS_PER_FRAME);
	// On screen is the frame before the last; the next swap shows the last before the next copy goes
	// into the buffer on screen now.
	EXPECT_EQ(VIGetCurrentFrameBuffer(), Kelvo_GX::s_pvCurrentBuffer);
}

// Each frame queues 0xFFFE and 0xFFFF, then the copy restarts the frame's profile (slot 0's start
// token); the GPU position follows the CPU's round the 256-entry ring, and profile tokens pass through it.
TEST_F(Kelvo_GXTest, DrawSyncRingQueuesTheFrameTokensAndWraps)
{
	EmptyFrame();
	EXPECT_EQ(Kelvo_GX::s_auDrawSyncTokenBuffer[0], 0xFFFEu);
	EXPECT_EQ(Kelvo_GX::s_auDrawSyncTokenBuffer[1], 0xFFFFu);
	EXPECT_EQ(Kelvo_GX::s_auDrawSyncTokenBuffer[2], Kelvo_GX::kuTokenProfileStart);
	EXPECT_EQ(Kelvo_GX::s_uDrawSyncTokenCPUCnt, 3u);
	for (u32 i = 0; i < 300; ++i)
		Kelvo_GX::AddDrawSyncCallback(i % 2 ? 65468u + i % 64 : 65403u + i % 64);
	EXPECT_EQ(Kelvo_GX::s_uDrawSyncTokenCPUCnt, (3u + 300u) % 256u);
	EXPECT_EQ(Kelvo_GX::s_uDrawSyncTokenGPUCnt, Kelvo_GX::s_uDrawSyncTokenCPUCnt);
}

// Nested brackets on one thread count up; another engine thread waits for the lock, giving up the
// baton, and gets it once the outer bracket ends.
TEST_F(Kelvo_GXTest, TheRenderingLockIsRecursiveAndMakesAnotherThreadWait)
{
	static bool s_bInside = false;
	Kelvo_GX::BeginFrame();
	Kelvo_GX::BeginFrame();
	EXPECT_EQ(g_xRenderingMutex.GetOwner(), Kelvo_Thread_System::Platform_GetCurrentThreadID());
	static OSThread s_xThread;
	static u8 s_aucStack[16 * 1024];
	OSCreateThread(
		&s_xThread,
		[](void*) -> void* {
			g_xRenderingMutex.Lock();
			s_bInside = true;
			g_xRenderingMutex.Unlock();
			return nullptr;
		},
		nullptr, s_aucStack + sizeof(s_aucStack), sizeof(s_aucStack), 16, 0);
	OSResumeThread(&s_xThread);
	OSYieldThread();
	EXPECT_FALSE(s_bInside);
	Kelvo_GX::EndFrame();
	OSYieldThread();
	EXPECT_FALSE(s_bInside) << "one bracket is still open";
	Kelvo_GX::EndFrame();
	OSJoinThread(&s_xThread, nullptr);
	EXPECT_TRUE(s_bInside);
	Host_TimeEndOfFrame();
}

// The reset button acts at the end of a frame: a black screen, one retrace, a restart with code 0;
// never while a fatal error is on screen.
TEST_F(Kelvo_GXTest, ResetRestartsAtTheSwapUnlessAFatalErrorIsShown)
{
	static std::vector<u32> s_auRestarts;
	s_auRestarts.clear();
	const Host_RestartHook pfnOld = Host_SetRestartHook([](u32 uCode) { s_auRestarts.push_back(uCode); });
	EmptyFrame();
	Kelvo_GX::s_bResetHasBeenPressed = true;
	Kelvo_GX::s_bFatalError = true;
	EmptyFrame();
	EXPECT_TRUE(s_auRestarts.empty());
	Kelvo_GX::s_bFatalError = false;
	Kelvo_GX::BeginFrame();
	EXPECT_TRUE(s_auRestarts.empty()) << "never mid-frame";
	const u32 uRetraces = VIGetRetraceCount();
	Kelvo_GX::EndFrame();
	Host_TimeEndOfFrame();
	EXPECT_EQ(s_auRestarts, std::vector<u32>{0u});
	EXPECT_EQ(VIGetRetraceCount() - uRetraces, 2u) << "the frame's own retrace, then the one before the restart";
	Host_SetRestartHook(pfnOld);
}

TEST_F(Kelvo_GXTest, ClearZBufferMovesTheDepthOffsetUntilTheNextFrame)
{
	Kelvo_GX::BeginFrame();
	Kelvo_GX::ClearZBuffer();
	Kelvo_GX::ClearZBuffer();
	EXPECT_FLOAT_EQ(Kelvo_GX::s_fCurrentZOffset, -1.0f);
	EXPECT_FLOAT_EQ(Transform().m_fZOffset, -1.0f);
	Kelvo_GX::EndFrame();
	Host_TimeEndOfFrame();
	Kelvo_GX::BeginFrame();
	EXPECT_FLOAT_EQ(Kelvo_GX::s_fCurrentZOffset, 0.0f);
	EXPECT_FLOAT_EQ(Transform().m_fZOffset, 0.0f);
	Kelvo_GX::EndFrame();
	Host_TimeEndOfFrame();
}

TEST_F(Kelvo_GXTest, ZBufferModesMapToTheHardwareAndGreaterLeavesItAlone)
{
	Kelvo_GX::SetZBufferMode(true, KELVO_ZBUFFERCMP_ALWAYS, false);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZFunc, GX_ALWAYS);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZUpdate, GX_FALSE);
	Kelvo_GX::SetZBufferMode(false, KELVO_ZBUFFERCMP_EQUALS, true);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZFunc, GX_EQUAL);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZEnable, GX_FALSE);
	Kelvo_GX::SetZBufferMode(true, KELVO_ZBUFFERCMP_GREATER, false);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZFunc, GX_EQUAL);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZEnable, GX_FALSE);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZUpdate, GX_TRUE);
	Kelvo_GX::SetZBufferMode(true, KELVO_ZBUFFERCMP_LESSEQUAL, true);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucZFunc, GX_LEQUAL);
}

// Half away from zero, in pixels of the 640 x 480 screen.
TEST_F(Kelvo_GXTest, ViewingAreaRoundsHalfAwayFromZero)
{
	struct Case
	{
		Kelvo_ViewingArea m_xArea;
		f32 m_afViewport[4];
	};
	const Case axCases[] = {
		{{1.0f, 1.0f, 0.0f, 0.0f}, {0, 0, 640, 480}},
		{{0.5f, 1.0f, 0.5f, 0.0f}, {320, 0, 320, 480}},
		{{0.2f, 0.3f, 0.1f, 0.2f}, {64, 96, 128, 144}},
		{{0.50109375f, 0.49854167f, 0.25109375f, 0.00145833f}, {161, 1, 321, 239}}, // 160.7, 0.7, 320.7, 239.3
		{{0.2f, 0.2f, -0.00109375f, 0.0f}, {-1, 0, 128, 96}},						   // -0.7 -> -1
	};
	for (const Case& rxCase : axCases)
	{
		Kelvo_Camera::SetViewingArea(rxCase.m_xArea);
		Kelvo_GX::SetViewingArea();
		f32 afViewport[6];
		GXGetViewportv(afViewport);
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(afViewport[i], rxCase.m_afViewport[i]) << i;
		EXPECT_TRUE(Kelvo_GX::s_bThreeD);
	}
	Kelvo_Camera::SetToDefaults();
}

// The hand-built projection, the 75-degree fallback for a camera it cannot serve, and the force rule.
TEST_F(Kelvo_GXTest, ProjectionsAreBuiltByHandOrFallBackAndLoadOnlyWhenForcedOrChanged)
{
	Kelvo_CameraData& rxCamera = *Kelvo_Camera::s_pxCurrentCamera;
	Kelvo_GX::Set3DProjection(true, true);
	const f32 fP00 = 1.0f / std::tan(rxCamera.HalfFieldOfViewX);
	EXPECT_FLOAT_EQ(Kelvo_GX::s_xProjMatrix[0][0], fP00);
	EXPECT_FLOAT_EQ(Kelvo_GX::s_xProjMatrix[1][1], fP00 * 4.0f / 3.0f);
	EXPECT_EQ(Kelvo_GX::s_xProjMatrix[2][2], -0.000125015620f);
	EXPECT_EQ(Kelvo_GX::s_xProjMatrix[2][3], -0.25f);
	EXPECT_EQ(Kelvo_GX::s_xProjMatrix[3][2], -1.0f);

	const f32 fFallbackP11 = 1.0f / std::tan(37.5f * 3.14159265f / 180.0f);
	const f32 afHalfFovY[] = {0.0f, 1.6f};
	for (f32 fHalfFovY : afHalfFovY)
	{
		Kelvo_Camera::SetToDefaults();
		rxCamera.HalfFieldOfViewY = fHalfFovY;
		Kelvo_GX::Set3DProjection(true, true);
		EXPECT_NEAR(Kelvo_GX::s_xProjMatrix[1][1], fFallbackP11, 1e-5f) << fHalfFovY;
		EXPECT_NEAR(Kelvo_GX::s_xProjMatrix[2][2], -0.1f / 1999.9f, 1e-7f);
	}
	Kelvo_Camera::SetToDefaults();
	rxCamera.XOverYAspectRatio = 0.0f;
	Kelvo_GX::Set3DProjection(true, true);
	EXPECT_NEAR(Kelvo_GX::s_xProjMatrix[0][0], fFallbackP11 / 1.3333334f, 1e-5f);
	Kelvo_Camera::SetToDefaults();

	// Already 3D: loaded again only when forced.
	const f32 afOther[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
	GXSetProjection(afOther, GX_ORTHOGRAPHIC);
	Kelvo_GX::Set3DProjection(true, false);
	EXPECT_EQ(Transform().m_uProjType, u32(GX_ORTHOGRAPHIC));
	Kelvo_GX::Set3DProjection(true, true);
	EXPECT_EQ(Transform().m_uProjType, u32(GX_PERSPECTIVE));
	Kelvo_GX::Set3DProjection(false, false);
	EXPECT_EQ(Transform().m_uProjType, u32(GX_ORTHOGRAPHIC));
	EXPECT_FALSE(Kelvo_GX::s_bThreeD);
}

// The 2D projection maps a point at z = 0 to its own pixel; the 3D view puts the camera's view
// direction along -z with its y turned up.
TEST_F(Kelvo_GXTest, TwoDimensionalPointsLandOnTheirPixelsAndTheViewFollowsTheCamera)
{
	Kelvo_GX::Set3DProjection(false, true);
	const Vec xPoint{100.0f, 50.0f, 0.0f};
	Vec xEye;
	MTXMultVec(Kelvo_GX::s_xViewMatrix, &xPoint, &xEye);
	EXPECT_FLOAT_EQ(xEye.z, -800.0f);
	f32 afProj[7];
	GXGetProjectionv(afProj);
	EXPECT_FLOAT_EQ(afProj[1] * xEye.x + afProj[2], 2.0f * 100.0f / 640.0f - 1.0f);
	EXPECT_FLOAT_EQ(afProj[3] * xEye.y + afProj[4], 1.0f - 2.0f * 50.0f / 480.0f);

	// Facing +z, whatever an earlier test left.
	Kelvo_Matrix_3x3 xForward;
	xForward.Identity();
	Kelvo_Camera::SetOrientation(xForward);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
	Kelvo_GX::Set3DProjection(true, true);
	const Vec xAhead{1.0f, 1.0f, 13.0f}; // 10 ahead of the camera and 1 up (y is down in the world)
	MTXMultVec(Kelvo_GX::s_xViewMatrix, &xAhead, &xEye);
	EXPECT_NEAR(xEye.x, 0.0f, 1e-5f);
	EXPECT_NEAR(xEye.y, 1.0f, 1e-5f);
	EXPECT_NEAR(xEye.z, -10.0f, 1e-5f);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
}
