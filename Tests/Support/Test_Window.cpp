/*
 * Stands in for a person at the window: keyboard and mouse input is pushed as SDL events, while
 * the gamepad is a virtual joystick whose state is set directly. The constructors report failure
 * through gtest expectations.
 */
#include "Tests/Support/Test_Window.h"

#ifdef HOST_HAVE_SDL2
#include <gtest/gtest.h>

#include <cstdlib>

#include "Host/Window/Host_Window.h"

Test_Window::Test_Window()
{
	// The drivers must be named before the window opens, since SDL reads them when its subsystems
	// start. The video driver is forced, while the audio driver is kept if already set.
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	setenv("SDL_AUDIODRIVER", "dummy", 0); // a test may name a driver of its own

	// The dummy window never has the keyboard's focus, without which SDL2 drops gamepad input.
	SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
	const char* szWhy = nullptr;
	m_bOpen = Host_WindowOpen(&szWhy);
	// An expectation does not stop the constructor, so a failed open leaves a fixture whose
	// IsOpen() is false.
	EXPECT_TRUE(m_bOpen) << szWhy;
}

Test_Window::~Test_Window()
{
	Host_WindowClose();
	unsetenv("SDL_VIDEODRIVER");
	unsetenv("SDL_AUDIODRIVER");
}

void Test_Window::Push(const SDL_Event& rxEvent)
{
	// SDL_PushEvent takes a non-const pointer and copies the event into its queue, so a local copy
	// is enough.
	SDL_Event xEvent = rxEvent;
	SDL_PushEvent(&xEvent);
}

void Test_Window::Key(SDL_Scancode eKey, bool bDown)
{
	SDL_Event xEvent{};
	xEvent.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
	xEvent.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
	xEvent.key.keysym.scancode = eKey;
	// The key code follows from the scancode through the current layout, so both fields agree.
	xEvent.key.keysym.sym = SDL_GetKeyFromScancode(eKey);
	Push(xEvent);
}

void Test_Window::MouseButton(u8 ucButton, bool bDown)
{
	SDL_Event xEvent{};
	xEvent.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	xEvent.button.button = ucButton;
	xEvent.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
	Push(xEvent);
}

void Test_Window::MouseMove(s32 x, s32 y)
{
	SDL_Event xEvent{};
	xEvent.type = SDL_MOUSEMOTION;
	xEvent.motion.x = x;
	xEvent.motion.y = y;
	Push(xEvent);
}

Test_VirtualPad::Test_VirtualPad()
{
	SDL_VirtualJoystickDesc xDesc{};
	xDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
	xDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
	xDesc.naxes = SDL_CONTROLLER_AXIS_MAX;
	xDesc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
	xDesc.name = "Test gamepad";
	m_iDeviceIndex = SDL_JoystickAttachVirtualEx(&xDesc);
	m_pxJoystick = m_iDeviceIndex >= 0 ? SDL_JoystickOpen(m_iDeviceIndex) : nullptr;
	EXPECT_NE(m_pxJoystick, nullptr) << SDL_GetError();
	// An axis resting at 0 would read as a half-pressed trigger, so both are moved to their lowest
	// value.
	Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
	Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
}

Test_VirtualPad::~Test_VirtualPad() { Unplug(); }

void Test_VirtualPad::Unplug()
{
	// The destructor calls this too, so a pad already unplugged by the test is left alone.
	if (!m_pxJoystick)
		return;
	// The instance ID is read before closing, while the joystick is still valid. It finds the pad
	// again below, as device indices can shift when other pads come or go.
	const SDL_JoystickID iInstance = SDL_JoystickInstanceID(m_pxJoystick);
	SDL_JoystickClose(m_pxJoystick);
	m_pxJoystick = nullptr;
	for (s32 i = 0; i < SDL_NumJoysticks(); ++i)
		if (SDL_JoystickGetDeviceInstanceID(i) == iInstance)
			SDL_JoystickDetachVirtual(i);
}

void Test_VirtualPad::Button(SDL_GameControllerButton eButton, bool bDown)
{
	// SDL passes the new state on at its next joystick update, not at once.
	SDL_JoystickSetVirtualButton(m_pxJoystick, eButton, bDown ? 1 : 0);
}

void Test_VirtualPad::Axis(SDL_GameControllerAxis eAxis, s16 sValue) { SDL_JoystickSetVirtualAxis(m_pxJoystick, eAxis, sValue); }

// A virtual trigger's axis spans the whole range: its lowest value is the trigger released.
void Test_VirtualPad::Trigger(SDL_GameControllerAxis eAxis, f32 fPressed)
{
	// 0 gives -32768, 0.5 gives -1 and 1 gives 32767; values outside 0 to 1 would not fit the s16.
	Axis(eAxis, s16(-32768 + s32(fPressed * 65535.0f)));
}
#endif
