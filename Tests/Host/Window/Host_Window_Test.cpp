// The window in process, on SDL2's dummy driver: the frame scaled into it with its shape kept, the
// mapping tables through synthetic key and mouse events and virtual gamepads, the reset key, closing
// the window, and a script taking the remotes from the devices.
#include <gtest/gtest.h>

#include "Host/Window/Host_Window.h"

// Drives the window from both ends: pictures go in through Host_WindowShowFrame and are read back
// as pixels, and made-up SDL events and virtual gamepads go in and are read back as a
// Host_RemoteState. Events count only once Host_WindowPumpEvents has read them, and the first read
// of a frame number fixes the state for that frame, so the fixture's Next pumps, moves to a new
// frame and then reads. Tests that loop over inputs release them again so that the next round
// starts from rest. This rectangle test is plain arithmetic and also runs without SDL2; the others
// need it.
TEST(Host_Window, TheFrameTakesTheLargestCentredFourByThreeRectangle)
{
	struct Row
	{
		s32 m_iWidth, m_iHeight;
		Host_WindowRect m_xFrame;
	};
	// In 1480 x 960 the height limits the frame: 960 * 4 / 3 = 1280 wide, and the spare 200 splits
	// into 100 a side. An odd spare rounds down on the left or top: 801 leaves 1 and starts at 0,
	// and 100 x 600 gives a height of 75 with 525 / 2 = 262 above.
	const Row axRows[] = {
		{640, 480, {0, 0, 640, 480}},	  {1280, 960, {0, 0, 1280, 960}}, {1480, 960, {100, 0, 1280, 960}},
		{1280, 1160, {0, 100, 1280, 960}}, {801, 600, {0, 0, 800, 600}},  {100, 600, {0, 262, 100, 75}},
	};
	for (const Row& rx : axRows)
	{
		const Host_WindowRect xFrame = Host_WindowFrameRect(rx.m_iWidth, rx.m_iHeight);
		EXPECT_EQ(xFrame.x, rx.m_xFrame.x) << rx.m_iWidth << "x" << rx.m_iHeight;
		EXPECT_EQ(xFrame.y, rx.m_xFrame.y) << rx.m_iWidth << "x" << rx.m_iHeight;
		EXPECT_EQ(xFrame.w, rx.m_xFrame.w) << rx.m_iWidth << "x" << rx.m_iHeight;
		EXPECT_EQ(xFrame.h, rx.m_xFrame.h) << rx.m_iWidth << "x" << rx.m_iHeight;
	}
}

#ifdef HOST_HAVE_SDL2
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Host/OS/OSReset.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Host/WPAD/wpad.h"
#include "Host/Window/Host_WindowInput.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Window.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
// The test framework builds a new fixture for each test, so the window and the frame count start
// afresh every time.
struct Host_WindowTest : ::testing::Test
{
	// The devices' state in the next frame: events pushed so far are read first.
	Host_RemoteState Next(s32 iChan = 0)
	{
		// The pump has to come before the read, because events read later no longer change a frame
		// whose state has been taken.
		Host_WindowPumpEvents();
		++m_uFrame;
		return Host_WindowGetRemoteState(iChan, m_uFrame);
	}
	Test_Window m_xWindow;
	// Next raises this before reading, since asking again for a frame already read would return
	// the old state.
	u32 m_uFrame = 1000;
};

// A picture in which every pixel differs from its neighbours.
Test_Picture Pattern(u32 uWidth, u32 uHeight)
{
	Test_Picture x;
	x.m_uWidth = uWidth;
	x.m_uHeight = uHeight;
	x.m_xRGB.resize(size_t(uWidth) * uHeight * 3);
	for (u32 y = 0; y < uHeight; ++y)
		for (u32 xx = 0; xx < uWidth; ++xx)
		{
			u8* puc = &x.m_xRGB[(size_t(y) * uWidth + xx) * 3];
			// The values wrap at 256. Pixel (0, 0) is 0, 0, 200, its right neighbour 7, 128, 199
			// and the one below 1, 5, 199, so a picture shifted by one pixel or flipped does not
			// match.
			puc[0] = u8(xx * 7 + y), puc[1] = u8(y * 5 + (xx & 1) * 128), puc[2] = u8(200 - (xx ^ y));
		}
	return x;
}

// The picture scaled by a whole factor into a frame at (iLeft, iTop) of a black output.
Test_Picture Scaled(const Test_Picture& rxFrom, u32 uScale, u32 uWidth, u32 uHeight, u32 uLeft, u32 uTop)
{
	Test_Picture x;
	x.m_uWidth = uWidth;
	x.m_uHeight = uHeight;
	// Whatever the scaled picture does not cover stays black: these are the expected bars.
	x.m_xRGB.assign(size_t(uWidth) * uHeight * 3, 0);
	// A source pixel becomes a block of uScale by uScale: at scale 2, output columns 0 and 1 both
	// read source column 0. Nothing is clipped, so the caller must choose offsets at which the
	// scaled picture fits, or the writes run into the next row or past the end.
	for (u32 y = 0; y < rxFrom.m_uHeight * uScale; ++y)
		for (u32 xx = 0; xx < rxFrom.m_uWidth * uScale; ++xx)
			for (u32 c = 0; c < 3; ++c)
				x.m_xRGB[(size_t(y + uTop) * uWidth + xx + uLeft) * 3 + c] = rxFrom.Pixel(xx / uScale, y / uScale)[c];
	return x;
}

// SDL2 reports the guide button's release no sooner than a quarter of a second after its press.
void ReleaseGuide(s32 iButton)
{
	// Only the guide button needs the wait; 300 ms leaves some room above the quarter second.
	if (iButton == SDL_CONTROLLER_BUTTON_GUIDE)
		SDL_Delay(300);
}

// The tolerance is well below the pointer's step of 2 / 1280, about 0.0016, for one pixel, so a
// result one pixel off still fails. A NaN fails too.
bool Close(f32 f, f32 fExpected) { return std::fabs(f - fExpected) < 1e-4f; }
} // namespace

TEST_F(Host_WindowTest, AShownFrameIsScaledIntoTheWindowWithBlackBesideIt)
{
	ASSERT_TRUE(m_xWindow.IsOpen());
	const Test_Picture xFrame = Pattern(640, 480);
	// The sizes give bars at the sides, bars above and below, and none. They all fit the frame at
	// a whole scale, so the expected picture can be built exactly, without any blending.
	for (const auto& [iWidth, iHeight] : {std::pair{1480, 960}, std::pair{1280, 1060}, std::pair{640, 480}})
	{
		Host_WindowSetSize(iWidth, iHeight);
		Host_WindowPumpEvents();
		Host_WindowShowFrame(xFrame.m_xRGB.data(), 640, 480);
		Test_Picture xShown;
		xShown.m_uWidth = u32(iWidth);
		xShown.m_uHeight = u32(iHeight);
		xShown.m_xRGB.resize(size_t(iWidth) * iHeight * 3);
		ASSERT_TRUE(Host_WindowReadPixels(xShown.m_xRGB.data(), xShown.m_uWidth, xShown.m_uHeight));
		const u32 uScale = iWidth == 640 ? 1 : 2;
		// The offsets are half the spare space: (1480 - 1280) / 2 = 100 at the left, and (1060 -
		// 960) / 2 = 50 at the top.
		EXPECT_TRUE(Test_MatchesPicture("window", Scaled(xFrame, uScale, iWidth, iHeight, (iWidth - 640 * uScale) / 2,
														 (iHeight - 480 * uScale) / 2),
										xShown, {0, 0.0}))
			<< iWidth << "x" << iHeight;
	}
}

// Window work stays on the window's thread: a frame shown elsewhere waits for that thread's next call.
TEST_F(Host_WindowTest, AFrameShownOnAnotherThreadIsPresentedByTheWindowsThread)
{
	// Pattern only supplies a picture of the right size here; the next line blackens it.
	Test_Picture xBlack = Pattern(640, 480);
	std::fill(xBlack.m_xRGB.begin(), xBlack.m_xRGB.end(), u8(0));
	const Test_Picture xFrame = Pattern(640, 480);
	// A known picture is put in the window first, so that the later frame can be told from it.
	Host_WindowShowFrame(xBlack.m_xRGB.data(), 640, 480);
	// After the join the other thread's call has surely returned, so a window that is still black
	// below means the frame is waiting, not late.
	std::thread([&] { Host_WindowShowFrame(xFrame.m_xRGB.data(), 640, 480); }).join();
	Test_Picture xShown = xBlack;
	// Reading the pixels does not present the waiting frame; the pump further down does.
	ASSERT_TRUE(Host_WindowReadPixels(xShown.m_xRGB.data(), 640, 480));
	EXPECT_TRUE(Test_MatchesPicture("window", xBlack, xShown, {0, 0.0}));
	Host_WindowPumpEvents();
	ASSERT_TRUE(Host_WindowReadPixels(xShown.m_xRGB.data(), 640, 480));
	EXPECT_TRUE(Test_MatchesPicture("window", xFrame, xShown, {0, 0.0}));
}

TEST_F(Host_WindowTest, EveryButtonKeyAndMouseButtonHoldsItsButtonOnRemoteZero)
{
	struct Table
	{
		Host_WindowBindings m_xBindings;
		bool m_bMouse;
	};
	// The rows come from the tables the window itself uses, so a button binding added there is
	// tested without a change here.
	for (const Table& rxTable : {Table{Host_WindowKeyBindings(), false}, Table{Host_WindowMouseBindings(), true}})
		for (u32 i = 0; i < rxTable.m_xBindings.m_uCount; ++i)
		{
			const Host_WindowBinding& rxRow = rxTable.m_xBindings.m_pxRows[i];
			// Stick, tilt and gesture rows set no button bit and have their own tests.
			if (rxRow.m_xAction.m_eKind != HOST_WINDOW_ACTION_BUTTON)
				continue;
			auto Press = [&](bool bDown) {
				// m_iInput means a mouse button in one table and a scancode in the other, so the
				// table decides how it is pressed.
				rxTable.m_bMouse ? Test_Window::MouseButton(u8(rxRow.m_iInput), bDown)
								 : Test_Window::Key(SDL_Scancode(rxRow.m_iInput), bDown);
			};
			Press(true);
			const Host_RemoteState xHeld = Next();
			EXPECT_TRUE(xHeld.m_bConnected);
			EXPECT_TRUE(xHeld.m_bNunchuk);
			// The whole mask is compared, which also shows that the input holds no second button.
			EXPECT_EQ(xHeld.m_uHold, rxRow.m_xAction.m_uValue) << rxRow.m_szInput;
			Press(false);
			EXPECT_EQ(Next().m_uHold, 0u) << rxRow.m_szInput;
		}
	// Space and the left mouse button both hold A: releasing one leaves it held.
	Test_Window::Key(SDL_SCANCODE_SPACE, true);
	// The mouse goes down before the key comes up, so at the read only the mouse is left holding
	// A.
	Test_Window::MouseButton(SDL_BUTTON_LEFT, true);
	Test_Window::Key(SDL_SCANCODE_SPACE, false);
	EXPECT_EQ(Next().m_uHold, WPAD_BUTTON_A);
	Test_Window::MouseButton(SDL_BUTTON_LEFT, false);
	EXPECT_EQ(Next().m_uHold, 0u);
}

TEST_F(Host_WindowTest, StickAndTiltKeysPushTheStickAndTiltByFortyFiveDegrees)
{
	// The sine and cosine of 45 degrees, and also the share of each axis when the stick is pushed
	// diagonally at full length 1.
	const f32 kfDiagonal = std::sqrt(0.5f);
	struct Row
	{
		std::vector<SDL_Scancode> m_aeKeys;
		f32 m_afStick[2], m_afAcc[3], m_afNunchukAcc[3];
	};
	// At rest gravity reads as y = -1. Opposite keys cancel, and two stick keys give a diagonal of
	// length 1. K with L still leans 45 degrees in all: y is -0.7071, and the sideways 0.7071 is
	// split between x and z as 0.7071 * 0.7071 = 0.5, so the vector keeps length 1. H with D moves
	// the nunchuk's tilt and the stick but leaves the remote's own tilt alone.
	const Row axRows[] = {
		{{}, {0, 0}, {0, -1, 0}, {0, -1, 0}},
		{{SDL_SCANCODE_W}, {0, 1}, {0, -1, 0}, {0, -1, 0}},
		{{SDL_SCANCODE_S, SDL_SCANCODE_A}, {-kfDiagonal, -kfDiagonal}, {0, -1, 0}, {0, -1, 0}},
		{{SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0}, {0, -1, 0}, {0, -1, 0}},
		{{SDL_SCANCODE_I}, {0, 0}, {0, -kfDiagonal, kfDiagonal}, {0, -1, 0}},
		{{SDL_SCANCODE_J}, {0, 0}, {-kfDiagonal, -kfDiagonal, 0}, {0, -1, 0}},
		{{SDL_SCANCODE_K, SDL_SCANCODE_L}, {0, 0}, {0.5f, -kfDiagonal, -0.5f}, {0, -1, 0}},
		{{SDL_SCANCODE_H, SDL_SCANCODE_D}, {1, 0}, {0, -1, 0}, {kfDiagonal, -kfDiagonal, 0}},
		{{SDL_SCANCODE_T}, {0, 0}, {0, -1, 0}, {0, -kfDiagonal, kfDiagonal}},
	};
	for (const Row& rx : axRows)
	{
		for (SDL_Scancode e : rx.m_aeKeys)
			Test_Window::Key(e, true);
		const Host_RemoteState x = Next();
		for (int i = 0; i < 2; ++i)
			EXPECT_TRUE(Close(x.m_afStick[i], rx.m_afStick[i])) << "row " << (&rx - axRows) << " stick " << i << ": " << x.m_afStick[i];
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_TRUE(Close(x.m_afAcc[i], rx.m_afAcc[i])) << "row " << (&rx - axRows) << " acc " << i << ": " << x.m_afAcc[i];
			EXPECT_TRUE(Close(x.m_afNunchukAcc[i], rx.m_afNunchukAcc[i]))
				<< "row " << (&rx - axRows) << " nunchuk acc " << i << ": " << x.m_afNunchukAcc[i];
		}
		// These releases are read by the next row's Next, ahead of that row's presses, so no key
		// carries over.
		for (SDL_Scancode e : rx.m_aeKeys)
			Test_Window::Key(e, false);
	}
}

TEST_F(Host_WindowTest, TheMouseOverTheFrameIsThePointer)
{
	Host_WindowSetSize(1480, 960); // the frame spans x 100 to 1379
	struct Row
	{
		s32 x, y;
		f32 m_afPointer[2];
	};
	// The pointer is taken at the middle of the pixel: (2 * (x - 100) + 1) / 1280 - 1. For x = 740
	// that is 1281 / 1280 - 1 = 1 / 1280. Positions beside the frame go on past -1 by the same
	// rule, x = 0 giving -1 - 199 / 1280, until the limit of 2 either way.
	const Row axRows[] = {
		{740, 480, {1.0f / 1280.0f, 1.0f / 960.0f}}, // the pixel right of and below the centre
		{100, 0, {-1.0f + 1.0f / 1280.0f, -1.0f + 1.0f / 960.0f}},
		{1379, 959, {1.0f - 1.0f / 1280.0f, 1.0f - 1.0f / 960.0f}},
		{0, 0, {-1.0f - 199.0f / 1280.0f, -1.0f + 1.0f / 960.0f}}, // beside the frame
		{-5000, 5000, {-2.0f, 2.0f}},							// clamped
	};
	for (const Row& rx : axRows)
	{
		Test_Window::MouseMove(rx.x, rx.y);
		const Host_RemoteState xState = Next();
		EXPECT_TRUE(Close(xState.m_afPointer[0], rx.m_afPointer[0])) << rx.x << "," << rx.y << ": " << xState.m_afPointer[0];
		EXPECT_TRUE(Close(xState.m_afPointer[1], rx.m_afPointer[1])) << rx.x << "," << rx.y << ": " << xState.m_afPointer[1];
	}
}

TEST_F(Host_WindowTest, GestureKeysPlayTheirTracesFromTheNextFrame)
{
	struct Row
	{
		SDL_Scancode m_eKey;
		std::vector<f32> m_afRemoteY, m_afNunchukY; // y of each frame from the press on
	};
	const std::vector<f32> afRest = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
	// A flick is one frame at 1.5 and then rest.
	const std::vector<f32> afFlick = {1.5f, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
	// A shake swings 0.8 to either side of the resting -1 for nine frames. The two frames at rest
	// behind it show that the trace ends and does not start over.
	const std::vector<f32> afShake = {-0.2f, -1.8f, -0.2f, -1.8f, -0.2f, -1.8f, -0.2f, -1.8f, -0.2f, -1, -1};
	const Row axRows[] = {
		{SDL_SCANCODE_U, afFlick, afRest},
		{SDL_SCANCODE_O, afShake, afRest},
		{SDL_SCANCODE_Q, afRest, afFlick},
		{SDL_SCANCODE_E, afRest, afShake},
		{SDL_SCANCODE_X, afShake, afShake},
	};
	for (const Row& rx : axRows)
	{
		Test_Window::Key(rx.m_eKey, true);
		Test_Window::Key(rx.m_eKey, false); // a short press plays the whole trace
		// The first Next reads the press and the release together and already returns the first
		// value of the trace.
		for (size_t i = 0; i < rx.m_afRemoteY.size(); ++i)
		{
			const Host_RemoteState x = Next();
			EXPECT_TRUE(Close(x.m_afAcc[1], rx.m_afRemoteY[i])) << SDL_GetScancodeName(rx.m_eKey) << " frame " << i;
			EXPECT_TRUE(Close(x.m_afNunchukAcc[1], rx.m_afNunchukY[i])) << SDL_GetScancodeName(rx.m_eKey) << " frame " << i;
			// The traces move y alone; x and z of the remote stay at rest.
			EXPECT_EQ(x.m_afAcc[0], 0.0f);
			EXPECT_EQ(x.m_afAcc[2], 0.0f);
		}
	}
}

TEST_F(Host_WindowTest, ReadsWithinAFrameSeeOneStateAndLaterInputCountsFromTheNextFrame)
{
	Test_Window::Key(SDL_SCANCODE_1, true);
	// This read fixes the state of the frame.
	EXPECT_EQ(Next().m_uHold, WPAD_BUTTON_1);
	Test_Window::Key(SDL_SCANCODE_1, false);
	Host_WindowPumpEvents();
	// The release has been pumped by now, but the frame number is the same, so the button still
	// reads as held. Code that reads a remote several times in one frame thus gets one answer.
	EXPECT_EQ(Host_WindowGetRemoteState(0, m_uFrame).m_uHold, WPAD_BUTTON_1);
	EXPECT_EQ(Next().m_uHold, 0u);
}

TEST_F(Host_WindowTest, GamepadsDriveRemotesInConnectionOrder)
{
	// No gamepad is plugged in yet: remote 0 is there for the keyboard and mouse alone.
	EXPECT_TRUE(Next(0).m_bConnected); // the keyboard's remote
	EXPECT_FALSE(Host_WindowGetRemoteState(1, m_uFrame).m_bConnected);
	// The order of the two decides their channels: xFirst joins remote 0 and xSecond becomes
	// remote 1.
	Test_VirtualPad xFirst, xSecond;
	// The gamepads are noticed only when their connection events are pumped and a new frame
	// begins.
	Next();
	EXPECT_TRUE(Host_WindowGetRemoteState(1, m_uFrame).m_bConnected);
	EXPECT_FALSE(Host_WindowGetRemoteState(2, m_uFrame).m_bConnected);

	const Host_WindowBindings xButtons = Host_WindowPadButtonBindings();
	for (u32 i = 0; i < xButtons.m_uCount; ++i)
	{
		const Host_WindowBinding& rxRow = xButtons.m_pxRows[i];
		// Rows with other actions have no button mask to compare.
		if (rxRow.m_xAction.m_eKind != HOST_WINDOW_ACTION_BUTTON)
			continue;
		xSecond.Button(SDL_GameControllerButton(rxRow.m_iInput), true);
		EXPECT_EQ(Next(1).m_uHold, rxRow.m_xAction.m_uValue) << rxRow.m_szInput;
		// Read in the same frame, remote 0 shows that the second gamepad's buttons do not leak
		// into it.
		EXPECT_EQ(Host_WindowGetRemoteState(0, m_uFrame).m_uHold, 0u) << rxRow.m_szInput;
		xSecond.Button(SDL_GameControllerButton(rxRow.m_iInput), false);
		// Without this wait the guide button could still read as held in the check below.
		ReleaseGuide(rxRow.m_iInput);
		EXPECT_EQ(Next(1).m_uHold, 0u) << rxRow.m_szInput;
	}
	// The first gamepad shares remote 0 with the keyboard.
	xFirst.Button(SDL_CONTROLLER_BUTTON_GUIDE, true);
	Test_Window::Key(SDL_SCANCODE_SPACE, true);
	// The holds of the two devices are joined, so both buttons show at once.
	EXPECT_EQ(Next(0).m_uHold, WPAD_BUTTON_HOME | WPAD_BUTTON_A);
	xFirst.Button(SDL_CONTROLLER_BUTTON_GUIDE, false);
	ReleaseGuide(SDL_CONTROLLER_BUTTON_GUIDE);
	Test_Window::Key(SDL_SCANCODE_SPACE, false);

	// The left trigger holds Z past half-way; the right one flicks the remote once per press.
	xSecond.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.4f);
	// 0.4 is short of half-way, so Z is not held yet.
	EXPECT_EQ(Next(1).m_uHold, 0u);
	xSecond.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f);
	xSecond.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
	EXPECT_EQ(Next(1).m_uHold, WPAD_BUTTON_Z);
	EXPECT_TRUE(Close(Host_WindowGetRemoteState(1, m_uFrame).m_afAcc[1], 1.5f));
	// The right trigger is still fully pressed here, yet the remote is back at rest: holding it
	// does not repeat the flick.
	EXPECT_TRUE(Close(Next(1).m_afAcc[1], -1.0f));

	// Only the remote of the unplugged gamepad goes; the first one keeps its channel.
	xSecond.Unplug();
	EXPECT_FALSE(Next(1).m_bConnected);
	EXPECT_TRUE(Host_WindowGetRemoteState(0, m_uFrame).m_bConnected);
}

TEST_F(Host_WindowTest, GamepadSticksAreTheNunchukStickAndTheTiltBeyondADeadZone)
{
	Test_VirtualPad xPad;
	struct Row
	{
		SDL_GameControllerAxis m_eAxis;
		s16 m_sValue;
		f32 m_afStick[2], m_afAcc[3];
	};
	// Half a push halves the sideways pull, not the angle: 0.5 * 0.7071 = 0.3536, where half of 45
	// degrees would give 0.3827.
	const f32 kfHalfTilt = 0.5f * std::sqrt(0.5f);
	// 7000 of 32767 is a push of 0.21 and gives nothing. The push of 0.62 must count as one half,
	// which fits a dead zone of 0.24 with the rest stretched to the full range: (0.62 - 0.24) / (1
	// - 0.24) = 0.5. The y value then follows from keeping the vector at length 1.
	const Row axRows[] = {
		{SDL_CONTROLLER_AXIS_LEFTX, 7000, {0, 0}, {0, -1, 0}}, // inside the dead zone
		{SDL_CONTROLLER_AXIS_LEFTX, 32767, {1, 0}, {0, -1, 0}},
		{SDL_CONTROLLER_AXIS_LEFTY, -32768, {0, 1}, {0, -1, 0}}, // SDL's up is negative
		{SDL_CONTROLLER_AXIS_RIGHTY, s16(-32767 * 0.62f), {0, 0}, {0, -std::sqrt(1 - kfHalfTilt * kfHalfTilt), kfHalfTilt}},
		{SDL_CONTROLLER_AXIS_RIGHTX, 32767, {0, 0}, {std::sqrt(0.5f), -std::sqrt(0.5f), 0}},
	};
	for (const Row& rx : axRows)
	{
		xPad.Axis(rx.m_eAxis, rx.m_sValue);
		const Host_RemoteState x = Next();
		for (int i = 0; i < 2; ++i)
			EXPECT_TRUE(std::fabs(x.m_afStick[i] - rx.m_afStick[i]) < 1e-3f) << (&rx - axRows) << ": " << x.m_afStick[i];
		// The tolerance is wider than in Close because the 0.62 push is cut to a whole axis step
		// and so is not exactly one half.
		for (int i = 0; i < 3; ++i)
			EXPECT_TRUE(std::fabs(x.m_afAcc[i] - rx.m_afAcc[i]) < 1e-3f) << (&rx - axRows) << ": " << x.m_afAcc[i];
		// The stick is centred again, as the next row may use another axis and expects this one at
		// 0.
		xPad.Axis(rx.m_eAxis, 0);
	}
	// While a stick key is held the keyboard wins over the gamepad's stick.
	xPad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
	Test_Window::Key(SDL_SCANCODE_W, true);
	const Host_RemoteState x = Next();
	// The gamepad is pushed fully right, so x = 0 shows that the two sources are not mixed: the
	// keys supply the whole stick.
	EXPECT_EQ(x.m_afStick[0], 0.0f);
	EXPECT_EQ(x.m_afStick[1], 1.0f);
	Test_Window::Key(SDL_SCANCODE_W, false);
	EXPECT_EQ(Next().m_afStick[0], 1.0f);
}

TEST_F(Host_WindowTest, TheResetKeyIsTheResetButtonAndClosingTheWindowAsksToQuit)
{
	// The callback is a plain function pointer and its lambda can capture nothing, so the count
	// has to be static. It is set back to 0 for the case that the test is run again in one
	// process.
	static int s_iCalls = 0;
	s_iCalls = 0;
	// A call adds 1 if the button already reads as pressed inside the callback and 100 if not, so
	// a count of 1 proves both a single call and the right order.
	const OSResetCallback pfnOld = OSSetResetCallback([] { s_iCalls += OSGetResetButtonState() ? 1 : 100; });
	Test_Window::Key(SDL_SCANCODE_F5, true);
	Test_Window::Key(SDL_SCANCODE_F5, true); // a key repeat presses nothing more
	Host_WindowPumpEvents();
	EXPECT_EQ(s_iCalls, 1);
	EXPECT_TRUE(OSGetResetButtonState());
	Test_Window::Key(SDL_SCANCODE_F5, false);
	Host_WindowPumpEvents();
	EXPECT_FALSE(OSGetResetButtonState());
	// Letting go of the key makes no further call.
	EXPECT_EQ(s_iCalls, 1);
	// The callback outlives the test, so the earlier one is put back.
	OSSetResetCallback(pfnOld);

	EXPECT_FALSE(Host_WindowCloseRequested());
	SDL_Event xQuit{};
	xQuit.type = SDL_QUIT;
	Test_Window::Push(xQuit);
	Host_WindowPumpEvents();
	EXPECT_TRUE(Host_WindowCloseRequested());
}

TEST_F(Host_WindowTest, AScriptDrivesTheRemotesAndTheDevicesAreIgnored)
{
	Test_Window::Key(SDL_SCANCODE_SPACE, true);
	Host_WindowPumpEvents();
	// Before a script is set, the remote shows the space key through the same call that the script
	// takes over below.
	EXPECT_EQ(Host_WPADGetRemoteState(0).m_uHold, WPAD_BUTTON_A);
	// The script names channel 1 only, so remote 0 disappears although the space key is still
	// down.
	Host_WPADUseScriptText("0 1 buttons=B\n", 0);
	EXPECT_FALSE(Host_WPADGetRemoteState(0).m_bConnected);
	EXPECT_EQ(Host_WPADGetRemoteState(1).m_uHold, WPAD_BUTTON_B);
	Host_WPADUseScriptText(nullptr, 0);
	Test_Window::Key(SDL_SCANCODE_SPACE, false);
}
#endif

#ifdef HOST_HAVE_SDL2
#include <fstream>
#include <sstream>

// The README's tables in "The window" are the mapping the code uses, row for row.
TEST(Host_WindowMapping, TheReadmeListsTheMappingTheCodeUses)
{
	// If the README cannot be opened the text stays empty, and the missing heading then stops the
	// test.
	std::ifstream xIn(std::string(Test_SourceDir()) + "/README.md");
	std::stringstream xText;
	xText << xIn.rdbuf();
	const std::string xReadme = xText.str();
	// The section runs up to the next heading of the same level. If it is the last one, uEnd is
	// npos and substr takes everything to the end.
	const size_t uStart = xReadme.find("\n## The window\n"), uEnd = xReadme.find("\n## ", uStart + 1);
	ASSERT_NE(uStart, std::string::npos);
	const std::string xSection = xReadme.substr(uStart, uEnd - uStart);
	u32 uCodeRows = 0;
	for (const Host_WindowBindings& rxTable : {Host_WindowKeyBindings(), Host_WindowMouseBindings(),
											   Host_WindowPadButtonBindings(), Host_WindowPadTriggerBindings()})
		for (u32 i = 0; i < rxTable.m_uCount; ++i, ++uCodeRows)
		{
			const Host_WindowBinding& rxRow = rxTable.m_pxRows[i];
			// The line breaks at both ends make the search match a whole table row, not a part of
			// a longer one.
			const std::string xLine = std::string("\n| ") + rxRow.m_szInput + " | " + rxRow.m_xAction.m_szName + " |\n";
			EXPECT_NE(xSection.find(xLine), std::string::npos) << "the README lacks" << xLine;
		}
	// The loop above finds rows that the README lacks; comparing the counts finds rows that it has
	// too many.
	u32 uReadmeRows = 0;
	std::istringstream xLines(xSection);
	// A line beginning with a bar and a space counts as a row unless it is a heading that starts
	// with "key" or "gamepad". A new table with another first heading, or a separator line with a
	// space after its first bar, would be counted and break the comparison.
	for (std::string xLine; std::getline(xLines, xLine);)
		uReadmeRows += xLine.starts_with("| ") && !xLine.starts_with("| key |") && !xLine.starts_with("| gamepad |");
	EXPECT_EQ(uReadmeRows, uCodeRows);
}
#endif
