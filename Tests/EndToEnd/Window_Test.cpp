// The window end to end. In this process, on SDL2's dummy driver: gesture and tilt keys recognised by
// the remote's gesture detection, the reset key restarting the program at the end of a frame. The
// executable: headless without a display and "--window" refused there; under an X server of the
// test's own, the demo disc in a window whose picture is the screenshot scaled as the window shows it,
// ended by closing the window; and the fatal screen shown until a key is pressed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/Test_RunProgram.h"

namespace
{
const std::vector<Test_EnvVariable> kaxNoDisplay = {
	{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}};
}

TEST(Window, WithoutADisplayTheProgramRunsHeadlessAndRefusesAWindow)
{
	const Test_ProgramResult xRun = Test_FinishVandrels(Test_StartVandrels({"--frames", "2"}, kaxNoDisplay));
	EXPECT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	EXPECT_THAT(xRun.m_xStderr, ::testing::HasSubstr("Finished\n"));
	const Test_ProgramResult xWindow = Test_FinishVandrels(Test_StartVandrels({"--window", "--frames", "2"}, kaxNoDisplay));
	EXPECT_EQ(xWindow.m_iExitStatus, 64);
	EXPECT_THAT(xWindow.m_xStderr, ::testing::HasSubstr("--window: no display can be opened ("));
	EXPECT_THAT(xWindow.m_xStderr, ::testing::Not(::testing::HasSubstr("Finished")));
}

#ifdef HOST_HAVE_SDL2
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Host/OS/Host_Exit.h"
#include "Host/OS/OS.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OSReset.h"
#include "Host/AX/Host_AudioSink.h"
#include "Host/Window/Host_Window.h"
#include "Host/Window/Host_WindowAudio.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_Window.h"
#include "Tests/Support/Test_Xvfb.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
// The frames (from the key's press) in which a remote-0 key reads 1.0, within the first 20.
std::vector<u32> FramesWithKey(Test_RemoteInput& rxInput, SDL_Scancode eKey, u32 uEngineKey)
{
	Test_Window::Key(eKey, true);
	Test_Window::Key(eKey, false);
	Host_WindowPumpEvents();
	std::vector<u32> auFrames;
	for (u32 uFrame = 0; uFrame < 20; ++uFrame)
	{
		rxInput.Frame();
		if (Kelvo_Input::GetKeyValue(0, uEngineKey) == 1.0f)
			auFrames.push_back(uFrame);
	}
	return auFrames;
}
} // namespace

// Flick: the swing, then the update of its reversal. Shakes: the fourth reversal (frame 8) of one
// hand, the second of both hands together (frame 4).
TEST(Window, GestureKeysAreRecognisedAndTiltKeysTiltFully)
{
	Test_Window xWindow;
	Test_RemoteInput xInput(nullptr);
	xInput.Frame();
	struct Row
	{
		SDL_Scancode m_eKey;
		u32 m_uEngineKey;
		std::vector<u32> m_auFrames;
	};
	const Row axRows[] = {
		{SDL_SCANCODE_U, 25, {1}}, {SDL_SCANCODE_Q, 26, {1}}, {SDL_SCANCODE_O, 27, {8}},
		{SDL_SCANCODE_E, 28, {8}}, {SDL_SCANCODE_X, 29, {4}}, {SDL_SCANCODE_O, 25, {}},
	};
	for (const Row& rx : axRows)
	{
		// Past the shake-both pause, so that no row leans on the one before.
		for (int i = 0; i < 70; ++i)
			xInput.Frame();
		EXPECT_EQ(FramesWithKey(xInput, rx.m_eKey, rx.m_uEngineKey), rx.m_auFrames)
			<< SDL_GetScancodeName(rx.m_eKey) << " key " << rx.m_uEngineKey;
	}
	const std::pair<SDL_Scancode, u32> axTilts[] = {{SDL_SCANCODE_I, 44}, {SDL_SCANCODE_K, 45}, {SDL_SCANCODE_J, 46},
													{SDL_SCANCODE_L, 47}, {SDL_SCANCODE_T, 48}, {SDL_SCANCODE_G, 49},
													{SDL_SCANCODE_F, 50}, {SDL_SCANCODE_H, 51}};
	for (const auto& [eKey, uEngineKey] : axTilts)
	{
		Test_Window::Key(eKey, true);
		Host_WindowPumpEvents();
		for (int i = 0; i < 4; ++i) // the tilt reads the average of the last four samples
			xInput.Frame();
		EXPECT_EQ(Kelvo_Input::GetKeyValue(0, uEngineKey), 1.0f) << SDL_GetScancodeName(eKey);
		EXPECT_EQ(Kelvo_Input::GetKeyValue(0, uEngineKey ^ 1), 0.0f) << SDL_GetScancodeName(eKey);
		Test_Window::Key(eKey, false);
		Host_WindowPumpEvents();
		for (int i = 0; i < 4; ++i)
			xInput.Frame();
	}
}

// The key presses the reset button; the program starts over at the end of the next frame drawn.
TEST(Window, TheResetKeyRestartsTheProgramAtTheEndOfAFrame)
{
	static std::vector<u32> s_auRestarts;
	s_auRestarts.clear();
	Test_Render xRender;
	Test_Window xWindow;
	Kelvo_Core::PlatformInitialise();
	const Host_RestartHook pfnOld = Host_SetRestartHook([](u32 uCode) { s_auRestarts.push_back(uCode); });
	Test_Render::Frame([] {});
	Test_Window::Key(SDL_SCANCODE_F5, true);
	EXPECT_TRUE(s_auRestarts.empty());
	Test_Render::Frame([] {}); // the key is read at this frame's retrace, before the swap ends
	EXPECT_EQ(s_auRestarts, std::vector<u32>{0u});
	Test_Window::Key(SDL_SCANCODE_F5, false);
	Host_WindowPumpEvents();
	Host_SetRestartHook(pfnOld);
	Kelvo_GX::s_bResetHasBeenPressed = false;
	Kelvo_Core::PlatformShutdown();
}

// The window's sound device (SDL2's dummy driver) takes every frame of sound the sink takes, after its
// lead of two video frames of silence.
TEST(Window, TheSoundDeviceTakesWhatTheSinkTakes)
{
	const bool bWasVirtual = Host_TimeIsVirtual();
	Host_TimeSetVirtual(true);
	Test_Window xWindow;
	ASSERT_TRUE(Host_WindowAudioIsOpen());
	EXPECT_EQ(Host_WindowAudioFramesQueued(), 1066u) << "the lead";
	const u64 uRun = Host_AudioFramesRun();
	for (int i = 0; i < 3; ++i)
		Host_TimeEndOfFrame();
	EXPECT_EQ(Host_WindowAudioFramesQueued() - 1066u, Host_AudioFramesRun() - uRun);
	EXPECT_GE(Host_AudioFramesRun() - uRun, 1066u);
	Host_TimeSetVirtual(bWasVirtual);
}

// A driver that opens no device: the window opens, the game runs silent and says so once.
TEST(Window, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce)
{
	::testing::internal::CaptureStderr();
	for (int i = 0; i < 2; ++i)
	{
		setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
		Test_Window xWindow;
		EXPECT_TRUE(xWindow.IsOpen());
		EXPECT_FALSE(Host_WindowAudioIsOpen());
	}
	const std::string xErr = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(xErr, ::testing::HasSubstr("window: no sound device can be opened ("));
	EXPECT_EQ(xErr.find("no sound device", xErr.find("no sound device") + 1), std::string::npos) << "said once";
}

#ifdef VANDRELS_TEST_XVFB
namespace
{
struct Window_Xvfb : ::testing::Test
{
	static void SetUpTestSuite() { s_pxServer = new Test_Xvfb(1600, 1200); }
	static void TearDownTestSuite()
	{
		delete s_pxServer;
		s_pxServer = nullptr;
	}
	void SetUp() override
	{
		if (!s_pxServer->IsRunning())
			GTEST_SKIP() << "Xvfb is not installed (.ci/deps installs it)";
	}
	std::vector<Test_EnvVariable> Env() const
	{
		return {{"DISPLAY", s_pxServer->GetDisplayName().c_str()},
				{"WAYLAND_DISPLAY", nullptr},
				{"SDL_VIDEODRIVER", nullptr},
				{"SDL_AUDIODRIVER", "dummy"}};
	}
	static inline Test_Xvfb* s_pxServer = nullptr;
};

// The picture at twice its size, as the window of a 1600 x 1200 screen shows it.
Test_Picture Doubled(const Test_Picture& rxFrom)
{
	Test_Picture x;
	x.m_uWidth = rxFrom.m_uWidth * 2;
	x.m_uHeight = rxFrom.m_uHeight * 2;
	x.m_xRGB.resize(size_t(x.m_uWidth) * x.m_uHeight * 3);
	for (u32 y = 0; y < x.m_uHeight; ++y)
		for (u32 xx = 0; xx < x.m_uWidth; ++xx)
			for (u32 c = 0; c < 3; ++c)
				x.m_xRGB[(size_t(y) * x.m_uWidth + xx) * 3 + c] = rxFrom.Pixel(xx / 2, y / 2)[c];
	return x;
}

// Takes the window's picture until it matches (the frame has to stay still for that), or 60 seconds.
// The window found first may be one of SDL2's short-lived ones, gone by now on a busy machine: while the
// picture cannot be read, the process's window is looked for again, and the one found is given back.
::testing::AssertionResult ShowsInTime(Test_Xvfb& rxServer, int iPid, unsigned long& ruWindow, const Test_Picture& rxExpected)
{
	const auto xEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	Test_Picture xShown;
	do
	{
		if (!rxServer.Capture(ruWindow, xShown))
		{
			if (const unsigned long uFound = rxServer.FindWindow(iPid, 1.0))
				ruWindow = uFound;
		}
		else if (xShown.m_uWidth == rxExpected.m_uWidth && xShown.m_uHeight == rxExpected.m_uHeight &&
				 Test_MatchesPicture("window", rxExpected, xShown, {2, 0.0}))
			return ::testing::AssertionSuccess();
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	} while (std::chrono::steady_clock::now() < xEnd);
	if (!rxServer.Capture(ruWindow, xShown))
		return ::testing::AssertionFailure() << "the window's picture cannot be read";
	return Test_MatchesPicture("window", rxExpected, xShown, {2, 0.0});
}

bool ReadWhenWritten(const std::string& xPath, Test_Picture& rxPicture)
{
	for (int i = 0; i < 600; ++i)
	{
		if (access(xPath.c_str(), R_OK) == 0 && Test_ReadPNG(xPath, rxPicture))
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	return false;
}
} // namespace

// With a display and neither option the program opens a window (at twice the console's screen on this
// desktop); the window shows what the screenshot shows, scaled; closing it ends the program as a quit
// from the menu does, with the screenshot and the sound written.
TEST_F(Window_Xvfb, TheDemoDiscRunsInAWindowThatShowsItsFramesAndClosingItQuits)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const Test_ProgramRun xRun =
		Test_StartVandrels({"--screenshot", "20:" + xDir + "/shot.png", "--audio-out", xDir + "/sound.wav"}, Env());
	unsigned long uWindow = s_pxServer->FindWindow(xRun.m_iPid, 120.0);
	Test_Picture xShot, xShown;
	if (uWindow && ReadWhenWritten(xDir + "/shot.png", xShot))
	{
		EXPECT_TRUE(ShowsInTime(*s_pxServer, xRun.m_iPid, uWindow, Doubled(xShot)));
		ASSERT_TRUE(s_pxServer->Capture(uWindow, xShown));
		EXPECT_EQ(xShown.m_uWidth, 1280u);
		s_pxServer->Close(uWindow);
	}
	const Test_ProgramResult xResult = Test_FinishVandrels(xRun, uWindow ? 120.0 : 1.0);
	ASSERT_NE(uWindow, 0u) << "no window came\n" << xResult.m_xStderr;
	EXPECT_EQ(xResult.m_iExitStatus, 0) << xResult.m_xStderr;
	EXPECT_THAT(xResult.m_xStderr, ::testing::HasSubstr("Finished\n"));
	EXPECT_THAT(xResult.m_xStderr, ::testing::Not(::testing::HasSubstr("no sound device"))) << "the dummy device opened";
	EXPECT_GT(Test_ReadFile(xDir + "/sound.wav").size(), 44u);
}

// The fatal screen in a window of this process's own child: white on dark red until a key is pressed,
// then the fatal screen's exit status.
TEST_F(Window_Xvfb, TheFatalScreenShowsInTheWindowUntilAKeyIsPressed)
{
	const pid_t iParent = getpid();
	const pid_t iChild = fork();
	if (iChild == 0)
	{
		Test_EndWithParent(iParent);
		setenv("DISPLAY", s_pxServer->GetDisplayName().c_str(), 1);
		unsetenv("SDL_VIDEODRIVER");
		const char* szWhy = nullptr;
		if (!Host_WindowOpen(&szWhy))
			_exit(100);
		OSFatal({255, 255, 255, 0}, {128, 0, 0, 0},
				"Exception 2\nDSI (memory access) Error\nIP: 0x80012345  Mem: 0x00000000\n\n"
				"Address:      Back Chain    LR Save\n0x7ffd1230: BAD PTR\n"
				"A line long enough to pass the right margin breaks before the character that would cross it.\n"
				"Tab\there, \x01 unknown.");
	}
	unsigned long uWindow = s_pxServer->FindWindow(iChild, 60.0);
	Test_Picture xGolden;
	if (uWindow && Test_ReadPNG(std::string(Test_SourceDir()) + "/Tests/Golden/fatal_screen.png", xGolden))
	{
		EXPECT_TRUE(ShowsInTime(*s_pxServer, iChild, uWindow, Doubled(xGolden)));
		s_pxServer->PressSpace(uWindow);
	}
	int iStatus = 0;
	for (int i = 0; i < 600 && waitpid(iChild, &iStatus, WNOHANG) == 0; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	if (kill(iChild, 0) == 0)
	{
		kill(iChild, SIGKILL);
		waitpid(iChild, &iStatus, 0);
		ADD_FAILURE() << "the fatal screen did not end";
	}
	ASSERT_NE(uWindow, 0u);
	EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == HOST_EXIT_FATAL) << iStatus;
}
#endif
#endif
