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
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_Disc.h"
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
// A debug-text row of shown frames read cell by cell (10 x 14 pixels each, from column 3) against the
// characters of its alphabet printed in process with the disc's atlas, white on black: each cell is
// the character nearest to it, pixel by pixel, in the frame's darkest channel (the white text keeps
// every channel high; the floor behind it, green, keeps only one), or '?' where none comes near.
class RowReader
{
public:
	RowReader(u32 uRow, u32 uColumns, const char* szAlphabet) : m_uRow(uRow), m_uColumns(uColumns), m_xAlphabet(szAlphabet)
	{
		Test_Disc xDisc(std::string(Test_BinaryDir()) + "/disc");
		Test_Render xRender;
		Kelvo_DebugText::Initialise();
		for (char c : m_xAlphabet)
		{
			const std::string xLine(uColumns, c);
			const Test_Picture xPrinted =
				Test_Render::Drawn([&] { Kelvo_DebugText::AddTextBlock(3, uRow, 0xFFFFFFFF, 0, "%s", xLine.c_str()); });
			for (u32 uColumn = 0; uColumn < uColumns; ++uColumn)
				m_aucPrinted.push_back(Cell(xPrinted, uColumn, [](const u8* puc) { return puc[0]; }));
		}
		Kelvo_DebugText::Shutdown();
	}

	std::string Read(const Test_Picture& rxFrame) const
	{
		std::string xText;
		for (u32 c = 0; c < m_uColumns; ++c)
		{
			// The frame's cell once, against each character's.
			const std::array<u8, kuCell> aucFrame = Cell(rxFrame, c, [](const u8* puc) { return std::min({puc[0], puc[1], puc[2]}); });
			char cBest = '?';
			u32 uBest = ~0u;
			for (size_t i = 0; i < m_xAlphabet.size(); ++i)
			{
				const u8* pucPrinted = m_aucPrinted[i * m_uColumns + c].data();
				u32 uWrong = 0;
				for (u32 u = 0; u < kuCell; ++u)
					uWrong += u32(aucFrame[u] > pucPrinted[u] ? aucFrame[u] - pucPrinted[u] : pucPrinted[u] - aucFrame[u]);
				if (uWrong < uBest)
				{
					uBest = uWrong;
					cBest = m_xAlphabet[i];
				}
			}
			// A cell no character comes near (an effect's light over the text) reads as '?'.
			xText += uBest <= 80u * 140u ? cBest : '?';
		}
		return xText;
	}

private:
	static constexpr u32 kuCell = 10 * 14;

	// The channel fnChannel picks of each pixel of column uColumn's cell of the row, row by row.
	template <typename Channel>
	std::array<u8, kuCell> Cell(const Test_Picture& rxPicture, u32 uColumn, const Channel& fnChannel) const
	{
		std::array<u8, kuCell> auc{};
		u32 u = 0;
		for (u32 y = m_uRow * 14; y < m_uRow * 14 + 14; ++y)
			for (u32 x = (3 + uColumn) * 10; x < (4 + uColumn) * 10; ++x)
				auc[u++] = fnChannel(rxPicture.Pixel(x, y));
		return auc;
	}

	u32 m_uRow, m_uColumns;
	std::string m_xAlphabet;
	std::vector<std::array<u8, kuCell>> m_aucPrinted; // each character's cells, column by column
};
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

// The demo level in a window, played from the keyboard without a script: with the player statistics
// on, held W (the nunchuk stick up) runs Tovik from his start point along +Z, the camera's forward,
// and Space (A) jumps him off the floor (y smaller, +Y down), as row 14 of the shown frames prints.
TEST_F(Window_Xvfb, HeldWAndSpaceRunAndJumpTovikOnTheDemoLevel)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	// Row 14 is read against a dark background: from Tovik's start the sky box's pale horizon lies
	// behind it, so the sky box and the coronas (drawn and checked by the sky's own runs) are off here,
	// and so are the particle effects (checked by the effects' runs): as he jumps, the camera tilting
	// with him brings the fountain's sparks over the row's digits. The window runs in virtual time (a
	// 60 Hz frame a retrace, every frame drawn), so that a busy machine skips none of the frames taken.
	std::vector<std::string> axArgs = {"--exec",	"Menu.LoadNamedEpisode Demo", "--exec", "Render.Enable.Skybox 0",
									   "--exec",	"Render.Enable.Coronas 0",	  "--exec", "Render.Enable.PFX 0",
									   "--exec-at", "2:Player.ShowStats 1",		  "--frames", "180",
									   "--virtual-time"};
	std::vector<u32> auShots;
	for (u32 uFrame = 40; uFrame < 168; uFrame += 2)
	{
		auShots.push_back(uFrame);
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(uFrame) + ":" + xDir + "/" + std::to_string(uFrame) + ".png");
	}
	const RowReader xRow14(14, 30, " -.,()0123456789Playerpos");
	// Row 18 prints the height of his last jump once he has landed (0.0 before any) after its 24
	// characters of "Last Player Jump Height ": only that number is read.
	const RowReader xRow18(18, 28, " .0123456789");
	const Test_ProgramRun xRun = Test_StartVandrels(axArgs, Env());
	unsigned long uWindow = s_pxServer->FindWindow(xRun.m_iPid, 120.0);
	// The window draws its frames as fast as the machine does. From frame 40 (the level stands from its
	// first frame) W is held until the newest shown frame prints Tovik 2.5 m on (or frame 100 is shown),
	// then Space until one prints him 1 m up (or frame 160); the window is closed at frame 166, the last
	// taken. A held key is pressed again at
	// every look, as a keyboard's repeat does, so that a press the window dropped does not end the hold:
	// SDL2 takes its keys from the X server's when the window gets the keyboard, and the test's events
	// press none of the server's.
	const auto Reached = [&](u32 uFrame) {
		Test_Picture x;
		return ReadWhenWritten(xDir + "/" + std::to_string(uFrame) + ".png", x);
	};
	const auto Parse = [](const std::string& rxRow, Kelvo_Vector_3& rxAt) {
		char cClose = 0;
		return std::sscanf(rxRow.c_str(), "Player pos (%f, %f, %f%c", &rxAt.x, &rxAt.y, &rxAt.z, &cClose) == 4 && cClose == ')';
	};
	const auto Position = [&](u32 uFrame, Kelvo_Vector_3& rxAt) {
		Test_Picture xShot;
		return Test_ReadPNG(xDir + "/" + std::to_string(uFrame) + ".png", xShot) && Parse(xRow14.Read(xShot), rxAt);
	};
	u32 uNewest = 40;
	const auto HoldUntil = [&](const char* szKey, u32 uLast, const auto& fnSeen) {
		// The newest frame this hold read a position from: a look that finds no newer frame reads none.
		u32 uLastRead = 0;
		const auto xEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
		while (uNewest < uLast && std::chrono::steady_clock::now() < xEnd)
		{
			s_pxServer->Key(uWindow, szKey, true);
			while (access((xDir + "/" + std::to_string(uNewest + 2) + ".png").c_str(), R_OK) == 0)
				uNewest += 2;
			if (Kelvo_Vector_3 xAt; uNewest != uLastRead && Position(uNewest, xAt) && (uLastRead = uNewest, fnSeen(xAt)))
				break;
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		s_pxServer->Key(uWindow, szKey, false);
	};
	if (uWindow && Reached(40))
	{
		// The window found first may have been one of SDL2's short-lived ones: the keys go to the one
		// that shows the frames.
		if (const unsigned long uShowing = s_pxServer->FindWindow(xRun.m_iPid, 10.0))
			uWindow = uShowing;
		HoldUntil("w", 100, [](const Kelvo_Vector_3& rx) { return rx.z > 2.5f; });
		HoldUntil("space", 160, [](const Kelvo_Vector_3& rx) { return rx.y < -1.0f; });
		Reached(166);
		s_pxServer->Close(uWindow);
	}
	const Test_ProgramResult xResult = Test_FinishVandrels(xRun, uWindow ? 120.0 : 1.0);
	ASSERT_NE(uWindow, 0u) << "no window came\n" << xResult.m_xStderr;
	EXPECT_EQ(xResult.m_iExitStatus, 0) << xResult.m_xStderr;
	// Row 14 of every frame shown before the window closed, where no effect covers it: each frame's
	// picture read once for both rows.
	f32 fFarthest = 0.0f, fHighest = 0.0f, fJumpHeight = -1.0f, fFirstJumpHeight = -1.0f;
	std::string xStart;
	u32 uRead = 0, uOnHisLine = 0;
	Test_Picture xFrame;
	for (u32 uFrame : auShots)
	{
		if (!Test_ReadPNG(xDir + "/" + std::to_string(uFrame) + ".png", xFrame))
			continue;
		if (f32 fJump = 0.0f; std::sscanf(xRow18.Read(xFrame).substr(24).c_str(), "%f", &fJump) == 1)
		{
			fFirstJumpHeight = fFirstJumpHeight < 0.0f ? fJump : fFirstJumpHeight;
			fJumpHeight = std::max(fJumpHeight, fJump);
		}
		const std::string xRow = xRow14.Read(xFrame);
		Kelvo_Vector_3 xAt;
		if (!Parse(xRow, xAt))
			continue;
		++uRead;
		if (xStart.empty())
			xStart = xRow;
		uOnHisLine += std::fabs(xAt.x + 5.0f) < 0.05f;
		fFarthest = std::max(fFarthest, xAt.z);
		fHighest = std::min(fHighest, xAt.y);
	}
	// A digit half covered by an effect's light may be misread now and then.
	EXPECT_GE(uRead, 20u) << "frames whose row 14 could be read";
	EXPECT_GE(uOnHisLine * 10, uRead * 9) << "running straight along x = -5";
	EXPECT_EQ(xStart, "Player pos (-5.0, 0.0, 0.0)   ") << "standing at his start point until W";
	EXPECT_GT(fFarthest, 2.0f) << "W runs him along +Z";
	// Every other frame is taken: the height his landing recorded stands in when his peak fell between
	// two of them.
	EXPECT_EQ(fFirstJumpHeight, 0.0f) << "no jump before Space";
	EXPECT_TRUE(fHighest < -1.0f || fJumpHeight > 1.0f) << "Space jumps him: " << -fHighest << " m up seen, "
														 << fJumpHeight << " m recorded";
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
