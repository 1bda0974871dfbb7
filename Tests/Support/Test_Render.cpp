/*
 * Starts the render front end for one test, runs frames through it and reads their pixels back in
 * two ways. Picture goes through the display path and a screenshot file, which takes a second
 * frame; Drawn peeks at the frame buffer after a single frame. Both temporarily change global
 * settings and put them back. The constructor and destructor keep a fixed order, because the parts
 * they start and stop are process-wide statics.
 */
#include "Tests/Support/Test_Render.h"

#include <string>

#include <gtest/gtest.h>

#include "Host/GX/GX.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/VI/Host_VI.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"

// These statics outlive a test, so the constructor resets them before the front end is
// initialised; otherwise counts and cached states from the last test would carry over.
void Test_Render::StartFromPowerOn()
{
	Kelvo_GX::s_uFramesQueued = 0;
	Kelvo_GX::s_uFramesRendered = 0;
	Kelvo_GX::s_uFramesShown = 0;
	Kelvo_GX::s_uDrawSyncTokenCPUCnt = 0;
	Kelvo_GX::s_uDrawSyncTokenGPUCnt = 0;
	Kelvo_GX::s_bFirstFrame = true;
	Kelvo_GX::s_bThreeD = false;
	Kelvo_GX::s_bResetHasBeenPressed = false;
	Kelvo_GX::s_bFatalError = false;
	Kelvo_GX::s_bSyncEndOfFrame = false;
	Kelvo_Render::CurrentStates = Kelvo_Render_States{};
}

void Test_Render::SetScreen()
{
	Kelvo_Viewport::Width = 640;
	Kelvo_Viewport::Height = 480;
	Kelvo_Viewport::CentreX = 320.0f;
	Kelvo_Viewport::CentreY = 240.0f;
}

void Test_Render::ReleaseDisplayBuffers()
{
	Kelvo_Wii_MEM2::Free(Kelvo_GX::s_pvFrameBuffer1);
	Kelvo_Wii_MEM2::Free(Kelvo_GX::s_pvFrameBuffer2);
	// The current-buffer pointer is cleared as well, so that nothing still points into the freed
	// memory.
	Kelvo_GX::s_pvFrameBuffer1 = Kelvo_GX::s_pvFrameBuffer2 = Kelvo_GX::s_pvCurrentBuffer = nullptr;
}

Test_Render::Test_Render() : m_bWasVirtual(Host_TimeIsVirtual())
{
	Host_TimeSetVirtual(true);
	Host_VIReset();
	SetScreen();
	Kelvo_CommandConsole::EarlyInitialise();
	Kelvo_Timers::Initialise();
	// The destructor does not release the font, so later tests find the pointer set and skip the
	// load.
	if (!Kelvo_Wii_ROMFont::s_pxFontData)
		Kelvo_Wii_ROMFont::Initialise();
	StartFromPowerOn();
	Kelvo_Render::Initialise();
	Kelvo_Texture_Management::Initialise();
	Kelvo_Camera::SetToDefaults();
	// An earlier test may have moved or turned the camera.
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
}

Test_Render::~Test_Render()
{
	Kelvo_Texture_Management::Shutdown();
	Kelvo_Render::EarlyShutdown();
	Kelvo_Render::LateShutdown();
	ReleaseDisplayBuffers();
	Host_VIReset();
	Kelvo_Timers::Shutdown();
	Kelvo_CommandConsole::Shutdown();
	Host_TimeSetVirtual(m_bWasVirtual);
}

bool Test_Render::Console(const char* szLine)
{
	// Starts false, so a line for which no result is written counts as not taken.
	bool bReturn = false;
	Test_ConsoleRun(szLine, nullptr, &bReturn);
	return bReturn;
}

void Test_Render::BeginFrame() { Kelvo_Render::BeginFrame(); }

void Test_Render::EndFrame()
{
	Kelvo_Render::EndFrame();
	// The timer runs before the clock moves on, so the time added at the end of this frame is
	// measured by the next EndFrame.
	Kelvo_Timers::HandlePrimaryTimer();
	Host_TimeEndOfFrame();
}

Test_Picture Test_Render::Picture(const std::string& xName, const std::function<void()>& rxDraw)
{
	const std::string xFile = Test_ScratchDir(Test_CurrentTestName() + "-" + xName) + "/shown.png";
	Host_Options& rxOptions = Host_GetOptions();
	const Host_Options xSaved = rxOptions;
	rxOptions.m_iNumScreenshots = 1;
	// Frames count from 0: with 10 completed, rxDraw's frame is number 10 and the screenshot is
	// asked of number 11, the empty frame. The options hold only a pointer to the path, so xFile
	// must live until both frames have run.
	rxOptions.m_axScreenshots[0] = {Host_TimeFramesCompleted() + 1, xFile.c_str()};
	Frame(rxDraw);
	Frame([] {});
	rxOptions = xSaved;
	Test_Picture xPicture;
	EXPECT_TRUE(Test_ReadPNG(xFile, xPicture)) << xFile;
	return xPicture;
}

Test_Picture Test_Render::Drawn(const std::function<void()>& rxDraw)
{
	const bool bClear = Kelvo_Render::s_bEnableScreenClear;
	// Without the clear, the last frame's pixels would also remain, so a black rectangle covers
	// the whole screen before rxDraw runs.
	Kelvo_Render::s_bEnableScreenClear = false;
	Frame([&] {
		Kelvo_DrawDebugRectangle(0.0f, 0.0f, 640.0f, 480.0f, 0xFF000000, KELVO_TRANSLUCENCY_OFF);
		rxDraw();
	});
	Kelvo_Render::s_bEnableScreenClear = bClear;
	Test_Picture xPicture;
	xPicture.m_uWidth = 640;
	xPicture.m_uHeight = 480;
	// Written through a pointer: the tests' code is built unoptimised, where a container call a
	// channel costs more than the peek.
	xPicture.m_xRGB.resize(640 * 480 * 3);
	u8* puc = xPicture.m_xRGB.data();
	for (u32 y = 0; y < 480; ++y)
		for (u32 x = 0; x < 640; ++x, puc += 3)
		{
			u32 uARGB = 0;
			GXPeekARGB(u16(x), u16(y), &uARGB);
			// The peeked value is laid out as 0xAARRGGBB: 0xFF102030 is stored as 0x10, 0x20,
			// 0x30, and the alpha is dropped.
			puc[0] = u8(uARGB >> 16);
			puc[1] = u8(uARGB >> 8);
			puc[2] = u8(uARGB);
		}
	return xPicture;
}
