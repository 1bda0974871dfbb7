#pragma once
// The window opened in this process for a test, on SDL2's dummy video driver (it shows nothing; the
// test pushes the events a person's keyboard, mouse and gamepads would make) and its dummy audio driver
// (unless SDL_AUDIODRIVER names another), and closed again when the fixture ends. Only in builds with
// SDL2.
#ifdef HOST_HAVE_SDL2
#include <SDL.h>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Test_Window
{
public:
	Test_Window();
	~Test_Window();
	Test_Window(const Test_Window&) = delete;
	Test_Window& operator=(const Test_Window&) = delete;

	bool IsOpen() const { return m_bOpen; }

	static void Key(SDL_Scancode eKey, bool bDown);
	static void MouseButton(u8 ucButton, bool bDown);
	static void MouseMove(s32 x, s32 y);
	static void Push(const SDL_Event& rxEvent);

private:
	bool m_bOpen = false;
};

// A gamepad plugged in through SDL2's virtual joysticks, with every button and axis of a standard
// gamepad (numbered as SDL2's gamepad buttons and axes); unplugged when it ends. Its triggers start
// released.
class Test_VirtualPad
{
public:
	Test_VirtualPad();
	~Test_VirtualPad();
	Test_VirtualPad(const Test_VirtualPad&) = delete;
	Test_VirtualPad& operator=(const Test_VirtualPad&) = delete;

	void Button(SDL_GameControllerButton eButton, bool bDown);
	void Axis(SDL_GameControllerAxis eAxis, s16 sValue);
	// A trigger pressed from 0 (released) to 1 (fully).
	void Trigger(SDL_GameControllerAxis eAxis, f32 fPressed);
	void Unplug();

private:
	SDL_Joystick* m_pxJoystick = nullptr;
	s32 m_iDeviceIndex = -1;
};
#endif
