#pragma once
// The window's input devices as the four remotes (ours). The keyboard and the mouse are remote 0 with
// its nunchuk; each gamepad is a remote with a nunchuk, the first connected on channel 0 (beside the
// keyboard), the next on the lowest free channel. The tables below are the whole mapping, and the
// README lists the same rows.
//
// Held keys and buttons hold remote buttons, push the nunchuk stick (keys: full deflection, diagonals
// on the unit circle) or tilt the remote or the nunchuk by 45 degrees (gravity moved from -y towards
// +z forwards, -z backwards, -x left, +x right). A gamepad's left stick is the nunchuk stick and its
// right stick the remote's tilt, both with a dead zone. Gesture keys play short acceleration traces,
// one sample a frame along the y axis (which tilt does not read), that the remote's gesture detection
// recognises with its default tuning: a flick swings 2.5 g and back; a shake swings +-0.8 g for nine
// frames (four reversals). Shaking both plays the two shakes together. The mouse over the frame is
// remote 0's pointer: (0, 0) the frame's centre, x to the right and y downwards, the frame's edges
// at +-1 (at most +-2 beyond them). The reset key is the console's reset button.
//
// Every read within one main-loop frame sees the same state: the devices are sampled once, at the
// frame's first read; input that comes later counts from the next frame.
#ifdef HOST_HAVE_SDL2
#include <SDL.h>

#include "Host/WPAD/Host_RemoteState.h"

enum HOST_WINDOW_ACTION : u8
{
	HOST_WINDOW_ACTION_BUTTON,		 // a remote or nunchuk button: m_uValue its WPAD_BUTTON_ bit
	HOST_WINDOW_ACTION_STICK,		 // the nunchuk stick pushed: m_uValue a HOST_WINDOW_DIRECTION
	HOST_WINDOW_ACTION_REMOTE_TILT,	 // the remote tilted that way
	HOST_WINDOW_ACTION_NUNCHUK_TILT, // the nunchuk tilted that way
	HOST_WINDOW_ACTION_GESTURE,		 // traces played on a press: m_uValue HOST_WINDOW_TRACE_ bits
	HOST_WINDOW_ACTION_RESET,		 // the console's reset button
};

enum HOST_WINDOW_DIRECTION : u32
{
	HOST_WINDOW_DIRECTION_UP, // the stick up, a tilt forwards
	HOST_WINDOW_DIRECTION_DOWN,
	HOST_WINDOW_DIRECTION_LEFT,
	HOST_WINDOW_DIRECTION_RIGHT,
};

enum HOST_WINDOW_TRACE : u32
{
	HOST_WINDOW_TRACE_REMOTE_FLICK = 1u << 0,
	HOST_WINDOW_TRACE_REMOTE_SHAKE = 1u << 1,
	HOST_WINDOW_TRACE_NUNCHUK_FLICK = 1u << 2,
	HOST_WINDOW_TRACE_NUNCHUK_SHAKE = 1u << 3,
};

struct Host_WindowAction
{
	HOST_WINDOW_ACTION m_eKind;
	u32 m_uValue;
	const char* m_szName; // as the README names it
};

// One row of a mapping table: an input of a device (an SDL scancode, mouse button, gamepad button or
// gamepad axis) and its action.
struct Host_WindowBinding
{
	s32 m_iInput;
	const char* m_szInput; // as the README names it
	Host_WindowAction m_xAction;
};

struct Host_WindowBindings
{
	const Host_WindowBinding* m_pxRows;
	u32 m_uCount;
};

Host_WindowBindings Host_WindowKeyBindings();
Host_WindowBindings Host_WindowMouseBindings();
Host_WindowBindings Host_WindowPadButtonBindings();
// Gamepad triggers, held beyond half-way.
Host_WindowBindings Host_WindowPadTriggerBindings();

class Host_WindowInput
{
public:
	// Forgets every held input and closes the gamepads.
	void Reset();
	// One event of the window. xFrame is where the frame lies in the window's coordinates (for the
	// pointer).
	void HandleEvent(const SDL_Event& rxEvent, const SDL_Rect& rxFrame);
	// The remote of a channel 0 to 3 in main-loop frame uFrame.
	const Host_RemoteState& GetState(u32 uChannel, u32 uFrame);

private:
	static constexpr u32 kuChannels = 4;
	static constexpr u32 kuTraces = 4;

	struct Pad
	{
		SDL_GameController* m_pxController = nullptr;
		SDL_JoystickID m_iInstance = -1;
		u64 m_uButtons = 0; // rows of the button and trigger tables held
		f32 m_afLeft[2] = {}, m_afRight[2] = {}; // sticks, x right and y up
	};
	struct Channel
	{
		Pad m_xPad;
		u32 m_uPendingTraces = 0;	   // traces pressed since the last sample
		s64 m_aiTraceStart[kuTraces] = {-1, -1, -1, -1}; // the frame each trace began, -1 none
	};

	void Press(const Host_WindowAction& rxAction, bool bDown, bool bRepeat, Channel& rxChannel);
	void HandlePadEvent(const SDL_Event& rxEvent);
	Channel* PadChannel(SDL_JoystickID iInstance);
	void AddPad(s32 iDeviceIndex);
	void RemovePad(SDL_JoystickID iInstance);
	void Sample(u32 uFrame);
	void SampleChannel(u32 uChannel, u32 uFrame, Host_RemoteState& rxState);
	static void PlayTraces(Channel& rxChannel, u32 uFrame, Host_RemoteState& rxState);

	u64 m_uKeys = 0, m_uMouseButtons = 0; // rows of the key and mouse tables held
	f32 m_afPointer[2] = {};
	Channel m_axChannels[kuChannels];
	s64 m_iSampledFrame = -1;
	Host_RemoteState m_axStates[kuChannels];
};
#endif
