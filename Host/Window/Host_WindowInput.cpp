/*
 * Turns SDL events into the state of four remotes, one sample per main-loop frame. HandleEvent
 * only records: held inputs become bits in masks, numbered by their row in the mapping tables,
 * while stick positions, the pointer and pressed gestures are kept beside them. The first GetState
 * of a new frame samples all the channels, and SampleChannel then merges keys, mouse and gamepad
 * into buttons, stick and gravity before PlayTraces adds the running gestures. The reset key
 * bypasses sampling and acts as its event arrives.
 */
#include "Host/Window/Host_WindowInput.h"

#ifdef HOST_HAVE_SDL2
#include <algorithm>
#include <cmath>

#include "Host/OS/OSReset.h"
#include "Host/WPAD/wpad.h"

namespace
{
// This and the four helpers below tie each kind of action to the sort of value it carries, so that
// a table row cannot pair a stick with a button bit unnoticed.
constexpr Host_WindowAction Button(u32 uBit, const char* szName)
{
	return {HOST_WINDOW_ACTION_BUTTON, uBit, szName};
}
constexpr Host_WindowAction Stick(HOST_WINDOW_DIRECTION eDirection, const char* szName)
{
	return {HOST_WINDOW_ACTION_STICK, eDirection, szName};
}
constexpr Host_WindowAction RemoteTilt(HOST_WINDOW_DIRECTION eDirection, const char* szName)
{
	return {HOST_WINDOW_ACTION_REMOTE_TILT, eDirection, szName};
}
constexpr Host_WindowAction NunchukTilt(HOST_WINDOW_DIRECTION eDirection, const char* szName)
{
	return {HOST_WINDOW_ACTION_NUNCHUK_TILT, eDirection, szName};
}
constexpr Host_WindowAction Gesture(u32 uTraces, const char* szName)
{
	return {HOST_WINDOW_ACTION_GESTURE, uTraces, szName};
}

// These actions appear in more than one table, so they are written once to keep the devices alike.
constexpr Host_WindowAction kxA = Button(WPAD_BUTTON_A, "A");
constexpr Host_WindowAction kxB = Button(WPAD_BUTTON_B, "B");
constexpr Host_WindowAction kxRemoteFlick = Gesture(HOST_WINDOW_TRACE_REMOTE_FLICK, "remote flick");
constexpr Host_WindowAction kxRemoteShake = Gesture(HOST_WINDOW_TRACE_REMOTE_SHAKE, "remote shake");
constexpr Host_WindowAction kxNunchukFlick = Gesture(HOST_WINDOW_TRACE_NUNCHUK_FLICK, "nunchuk flick");
constexpr Host_WindowAction kxNunchukShake = Gesture(HOST_WINDOW_TRACE_NUNCHUK_SHAKE, "nunchuk shake");

// A row's position is its bit in m_uKeys. Rows may be reordered, since they are looked up by
// scancode, but the F5 row has to stay: the focus-loss branch of HandleEvent shifts by its index
// without checking for -1.
const Host_WindowBinding s_axKeys[] = {
	{SDL_SCANCODE_SPACE, "Space", kxA},
	{SDL_SCANCODE_LSHIFT, "Left Shift", kxB},
	{SDL_SCANCODE_C, "C", Button(WPAD_BUTTON_C, "C (nunchuk)")},
	{SDL_SCANCODE_Z, "Z", Button(WPAD_BUTTON_Z, "Z (nunchuk)")},
	{SDL_SCANCODE_UP, "Up", Button(WPAD_BUTTON_UP, "cross pad up")},
	{SDL_SCANCODE_DOWN, "Down", Button(WPAD_BUTTON_DOWN, "cross pad down")},
	{SDL_SCANCODE_LEFT, "Left", Button(WPAD_BUTTON_LEFT, "cross pad left")},
	{SDL_SCANCODE_RIGHT, "Right", Button(WPAD_BUTTON_RIGHT, "cross pad right")},
	{SDL_SCANCODE_EQUALS, "=", Button(WPAD_BUTTON_PLUS, "PLUS")},
	{SDL_SCANCODE_MINUS, "-", Button(WPAD_BUTTON_MINUS, "MINUS")},
	{SDL_SCANCODE_1, "1", Button(WPAD_BUTTON_1, "1")},
	{SDL_SCANCODE_2, "2", Button(WPAD_BUTTON_2, "2")},
	{SDL_SCANCODE_HOME, "Home", Button(WPAD_BUTTON_HOME, "HOME")},
	{SDL_SCANCODE_W, "W", Stick(HOST_WINDOW_DIRECTION_UP, "nunchuk stick up")},
	{SDL_SCANCODE_S, "S", Stick(HOST_WINDOW_DIRECTION_DOWN, "nunchuk stick down")},
	{SDL_SCANCODE_A, "A", Stick(HOST_WINDOW_DIRECTION_LEFT, "nunchuk stick left")},
	{SDL_SCANCODE_D, "D", Stick(HOST_WINDOW_DIRECTION_RIGHT, "nunchuk stick right")},
	{SDL_SCANCODE_I, "I", RemoteTilt(HOST_WINDOW_DIRECTION_UP, "remote tilted forwards")},
	{SDL_SCANCODE_K, "K", RemoteTilt(HOST_WINDOW_DIRECTION_DOWN, "remote tilted backwards")},
	{SDL_SCANCODE_J, "J", RemoteTilt(HOST_WINDOW_DIRECTION_LEFT, "remote tilted left")},
	{SDL_SCANCODE_L, "L", RemoteTilt(HOST_WINDOW_DIRECTION_RIGHT, "remote tilted right")},
	{SDL_SCANCODE_T, "T", NunchukTilt(HOST_WINDOW_DIRECTION_UP, "nunchuk tilted forwards")},
	{SDL_SCANCODE_G, "G", NunchukTilt(HOST_WINDOW_DIRECTION_DOWN, "nunchuk tilted backwards")},
	{SDL_SCANCODE_F, "F", NunchukTilt(HOST_WINDOW_DIRECTION_LEFT, "nunchuk tilted left")},
	{SDL_SCANCODE_H, "H", NunchukTilt(HOST_WINDOW_DIRECTION_RIGHT, "nunchuk tilted right")},
	{SDL_SCANCODE_U, "U", kxRemoteFlick},
	{SDL_SCANCODE_O, "O", kxRemoteShake},
	{SDL_SCANCODE_Q, "Q", kxNunchukFlick},
	{SDL_SCANCODE_E, "E", kxNunchukShake},
	{SDL_SCANCODE_X, "X", Gesture(HOST_WINDOW_TRACE_REMOTE_SHAKE | HOST_WINDOW_TRACE_NUNCHUK_SHAKE, "remote and nunchuk shake")},
	{SDL_SCANCODE_F5, "F5", {HOST_WINDOW_ACTION_RESET, 0, "reset button (of the console)"}},
};

// Mouse events set held bits without calling Press, so a gesture or reset action in this table
// would have no effect.
const Host_WindowBinding s_axMouse[] = {
	{SDL_BUTTON_LEFT, "mouse left button", kxA},
	{SDL_BUTTON_RIGHT, "mouse right button", kxB},
};

// These 15 rows take bits 0 to 14 of a pad's m_uButtons, and the trigger rows follow from bit 15.
const Host_WindowBinding s_axPadButtons[] = {
	{SDL_CONTROLLER_BUTTON_A, "A (south)", kxA},
	{SDL_CONTROLLER_BUTTON_B, "B (east)", kxB},
	{SDL_CONTROLLER_BUTTON_X, "X (west)", Button(WPAD_BUTTON_1, "1")},
	{SDL_CONTROLLER_BUTTON_Y, "Y (north)", Button(WPAD_BUTTON_2, "2")},
	{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "left shoulder", Button(WPAD_BUTTON_C, "C (nunchuk)")},
	{SDL_CONTROLLER_BUTTON_DPAD_UP, "pad up", Button(WPAD_BUTTON_UP, "cross pad up")},
	{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad down", Button(WPAD_BUTTON_DOWN, "cross pad down")},
	{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad left", Button(WPAD_BUTTON_LEFT, "cross pad left")},
	{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad right", Button(WPAD_BUTTON_RIGHT, "cross pad right")},
	{SDL_CONTROLLER_BUTTON_START, "start", Button(WPAD_BUTTON_PLUS, "PLUS")},
	{SDL_CONTROLLER_BUTTON_BACK, "back", Button(WPAD_BUTTON_MINUS, "MINUS")},
	{SDL_CONTROLLER_BUTTON_GUIDE, "guide", Button(WPAD_BUTTON_HOME, "HOME")},
	{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "right shoulder", kxRemoteShake},
	{SDL_CONTROLLER_BUTTON_LEFTSTICK, "left stick pressed", kxNunchukShake},
	{SDL_CONTROLLER_BUTTON_RIGHTSTICK, "right stick pressed", kxNunchukFlick},
};

const Host_WindowBinding s_axPadTriggers[] = {
	{SDL_CONTROLLER_AXIS_TRIGGERLEFT, "left trigger", Button(WPAD_BUTTON_Z, "Z (nunchuk)")},
	{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "right trigger", kxRemoteFlick},
};

constexpr u32 kuPadButtonRows = sizeof(s_axPadButtons) / sizeof(s_axPadButtons[0]);
static_assert(sizeof(s_axKeys) / sizeof(s_axKeys[0]) <= 64, "held keys are a 64-bit mask");
static_assert(kuPadButtonRows + sizeof(s_axPadTriggers) / sizeof(s_axPadTriggers[0]) <= 64,
			  "held gamepad buttons and triggers are one 64-bit mask");

template <size_t N> Host_WindowBindings Bindings(const Host_WindowBinding (&axRows)[N]) { return {axRows, u32(N)}; }

// The row of a table for an input, or -1.
s32 Find(const Host_WindowBindings& rxTable, s32 iInput)
{
	for (u32 i = 0; i < rxTable.m_uCount; ++i)
		if (rxTable.m_pxRows[i].m_iInput == iInput)
			return s32(i);
	return -1;
}

// Sets or clears the row's bit and returns its state from before. Callers compare that with bDown:
// equal means that nothing changed, as with a key's auto-repeat. iRow must be 0 to 63, so a failed
// Find has to be caught first.
bool SetBit(u64& ruMask, s32 iRow, bool bDown)
{
	const u64 uBit = u64(1) << iRow;
	const bool bWasDown = (ruMask & uBit) != 0;
	ruMask = bDown ? ruMask | uBit : ruMask & ~uBit;
	return bWasDown;
}

// Traces along y, one sample a frame, added to the resting acceleration; the frame after a trace is at
// rest again. The gesture detection reports a spike where the change between samples turns back after
// passing a threshold: the flick's changes (2.5) pass the any-direction flick's 2.0, the shake's (1.6)
// pass the shake's 1.0 but not 2.0, so a shake flicks nothing.
constexpr f32 kafFlickTrace[] = {2.5f};
// From rest the first change is 0.8, then come eight of 1.6, and the return to rest is 0.8 again.
constexpr f32 kafShakeTrace[] = {0.8f, -0.8f, 0.8f, -0.8f, 0.8f, -0.8f, 0.8f, -0.8f, 0.8f};
struct Trace
{
	const f32* m_pfSamples;
	u32 m_uLength;
	bool m_bNunchuk;
};
// The index is the bit number of the HOST_WINDOW_TRACE value: bit 2, the nunchuk flick, is entry
// 2. The order must follow that enum, there must be kuTraces entries, and each length must match
// its array, because PlayTraces trusts both.
constexpr Trace kaxTraces[] = {
	{kafFlickTrace, 1, false}, {kafShakeTrace, 9, false}, {kafFlickTrace, 1, true}, {kafShakeTrace, 9, true}};

// 45 degrees of tilt: past the tilt keys' dead zone and full scale.
const f32 kfTilt = std::sqrt(0.5f);
constexpr f32 kfStickDeadZone = 0.24f;
// Half of an axis's full 32767.
constexpr s32 kiTriggerHeld = 16384;

// Adds a unit step, so opposite directions held together cancel: left and right give 0. Two
// neighbouring ones give a corner such as (1, 1), which ClampToCircle later brings to about (0.71,
// 0.71).
void AddDirection(u32 uDirection, f32* pfXY)
{
	pfXY[0] += uDirection == HOST_WINDOW_DIRECTION_RIGHT ? 1.0f : uDirection == HOST_WINDOW_DIRECTION_LEFT ? -1.0f : 0.0f;
	pfXY[1] += uDirection == HOST_WINDOW_DIRECTION_UP ? 1.0f : uDirection == HOST_WINDOW_DIRECTION_DOWN ? -1.0f : 0.0f;
}

// Scales a vector down onto the unit circle when it lies outside.
void ClampToCircle(f32* pfXY)
{
	const f32 fLength = std::sqrt(pfXY[0] * pfXY[0] + pfXY[1] * pfXY[1]);
	// Shorter vectors stay as they are, which also keeps a zero length out of the division.
	if (fLength > 1.0f)
	{
		pfXY[0] /= fLength;
		pfXY[1] /= fLength;
	}
}

// Gravity of a remote tilted by the stick-like vector (x right, y forwards; length 1 is 45 degrees).
void TiltToAcc(const f32* pfTilt, f32* pfAcc)
{
	pfAcc[0] = pfTilt[0] * kfTilt;
	pfAcc[2] = pfTilt[1] * kfTilt;
	// y takes what is left of a vector of length 1, so tilting turns gravity without changing its
	// strength. No tilt gives y = -1; a full tilt to the right gives x = 0.71 and y = -0.71. The
	// max keeps rounding or an unclamped input from reaching the root as a negative number.
	pfAcc[1] = -std::sqrt(std::max(0.0f, 1.0f - pfAcc[0] * pfAcc[0] - pfAcc[2] * pfAcc[2]));
}

// What the held rows of the tables do together.
struct Held
{
	u32 m_uHold = 0;
	f32 m_afStick[2] = {}, m_afTilt[2] = {}, m_afNunchukTilt[2] = {}; // sums of directions
	// Set by any held key of the group, even when opposite keys cancel to zero, so the keys still
	// override the gamepad's stick then. The nunchuk's tilt needs no such flag, as no gamepad axis
	// drives it.
	bool m_bStickKeys = false, m_bTiltKeys = false;
};

// Adds to rxHeld every row whose bit is set, row i being bit uFirstBit + i. It accumulates, so it
// can run over several tables in turn.
void ApplyHeld(const Host_WindowBindings& rxTable, u64 uHeld, u32 uFirstBit, Held& rxHeld)
{
	for (u32 i = 0; i < rxTable.m_uCount; ++i)
	{
		if (!(uHeld & (u64(1) << (uFirstBit + i))))
			continue;
		const Host_WindowAction& rxAction = rxTable.m_pxRows[i].m_xAction;
		switch (rxAction.m_eKind)
		{
		// Two inputs for one button are merged here: with Space and the left mouse button both
		// down, letting go of one keeps A held.
		case HOST_WINDOW_ACTION_BUTTON: rxHeld.m_uHold |= rxAction.m_uValue; break;
		case HOST_WINDOW_ACTION_STICK:
			AddDirection(rxAction.m_uValue, rxHeld.m_afStick);
			rxHeld.m_bStickKeys = true;
			break;
		case HOST_WINDOW_ACTION_REMOTE_TILT:
			AddDirection(rxAction.m_uValue, rxHeld.m_afTilt);
			rxHeld.m_bTiltKeys = true;
			break;
		case HOST_WINDOW_ACTION_NUNCHUK_TILT: AddDirection(rxAction.m_uValue, rxHeld.m_afNunchukTilt); break;
		// Gestures and the reset button act on the change of state, in Press, and not while held.
		default: break;
		}
	}
}

// The clamp is for -32768, which would otherwise come out slightly below -1.
f32 AxisValue(s16 sValue) { return std::clamp(f32(sValue) / 32767.0f, -1.0f, 1.0f); }

// A stick's two axes with a round dead zone, rescaled so that its edge is 0 and full deflection 1.
void DeadZone(f32* pfXY)
{
	const f32 fLength = std::sqrt(pfXY[0] * pfXY[0] + pfXY[1] * pfXY[1]);
	// Inside the dead zone the scale is 0, which also avoids dividing by a zero length. Otherwise
	// it is the new length over the old, so the direction is kept: a length of 0.62 becomes (0.62
	// - 0.24) / 0.76 = 0.5. A corner reading longer than 1 is held to length 1.
	const f32 fScale = fLength <= kfStickDeadZone ? 0.0f : std::min(1.0f, (fLength - kfStickDeadZone) / (1.0f - kfStickDeadZone)) / fLength;
	pfXY[0] *= fScale;
	pfXY[1] *= fScale;
}
} // namespace

Host_WindowBindings Host_WindowKeyBindings() { return Bindings(s_axKeys); }
Host_WindowBindings Host_WindowMouseBindings() { return Bindings(s_axMouse); }
Host_WindowBindings Host_WindowPadButtonBindings() { return Bindings(s_axPadButtons); }
Host_WindowBindings Host_WindowPadTriggerBindings() { return Bindings(s_axPadTriggers); }

void Host_WindowInput::Reset()
{
	for (Channel& rxChannel : m_axChannels)
	{
		// The channel owns its controller, so it is closed before the assignment below drops the
		// pointer.
		if (rxChannel.m_xPad.m_pxController)
			SDL_GameControllerClose(rxChannel.m_xPad.m_pxController);
		rxChannel = Channel();
	}
	m_uKeys = m_uMouseButtons = 0;
	m_afPointer[0] = m_afPointer[1] = 0.0f;
	// No frame number equals -1, so the next GetState samples afresh, even within a frame already
	// sampled.
	m_iSampledFrame = -1;
}

// Handles the actions that depend on a press or release; buttons, stick and tilts are read from
// the masks at sampling. bRepeat means the input's state did not change, and without that test a
// held key's auto-repeat would restart its gesture again and again.
void Host_WindowInput::Press(const Host_WindowAction& rxAction, bool bDown, bool bRepeat, Channel& rxChannel)
{
	if (bRepeat)
		return;
	// The bits wait for the next sample, so a tap released before it still plays. Pressing twice
	// before that sample starts the trace once.
	if (rxAction.m_eKind == HOST_WINDOW_ACTION_GESTURE && bDown)
		rxChannel.m_uPendingTraces |= rxAction.m_uValue;
	else if (rxAction.m_eKind == HOST_WINDOW_ACTION_RESET)
		Host_SetResetButton(bDown);
}

void Host_WindowInput::HandleEvent(const SDL_Event& rxEvent, const SDL_Rect& rxFrame)
{
	switch (rxEvent.type)
	{
	case SDL_KEYDOWN:
	case SDL_KEYUP:
	{
		// Scancodes name physical keys, so the W, A, S, D group keeps its shape on other keyboard
		// layouts.
		const s32 iRow = Find(Host_WindowKeyBindings(), rxEvent.key.keysym.scancode);
		if (iRow < 0)
			return;
		const bool bDown = rxEvent.type == SDL_KEYDOWN;
		const bool bWasDown = SetBit(m_uKeys, iRow, bDown);
		Press(s_axKeys[iRow].m_xAction, bDown, bWasDown == bDown, m_axChannels[0]);
		return;
	}
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
	{
		const s32 iRow = Find(Host_WindowMouseBindings(), rxEvent.button.button);
		if (iRow >= 0)
			SetBit(m_uMouseButtons, iRow, rxEvent.type == SDL_MOUSEBUTTONDOWN);
		return;
	}
	case SDL_MOUSEMOTION:
		// An empty frame would divide by zero below; the pointer keeps its last place.
		if (rxFrame.w <= 0 || rxFrame.h <= 0)
			return;
		// The half takes the pixel's centre, which makes both edges alike: in a frame 640 wide,
		// pixel 0 gives about -0.998 and pixel 639 about 0.998. Positions in the black border fall
		// beyond +-1.
		m_afPointer[0] = std::clamp((rxEvent.motion.x - rxFrame.x + 0.5f) * 2.0f / rxFrame.w - 1.0f, -2.0f, 2.0f);
		m_afPointer[1] = std::clamp((rxEvent.motion.y - rxFrame.y + 0.5f) * 2.0f / rxFrame.h - 1.0f, -2.0f, 2.0f);
		return;
	case SDL_WINDOWEVENT:
		// Keys released while another window had the keyboard would otherwise stay held.
		if (rxEvent.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
		{
			// Clearing the mask does not go through Press, so a held reset button is let go here,
			// while the mask still shows it. A key-up arriving afterwards finds its bit clear and
			// counts as a repeat.
			if (m_uKeys & (u64(1) << Find(Host_WindowKeyBindings(), SDL_SCANCODE_F5)))
				Host_SetResetButton(false);
			m_uKeys = m_uMouseButtons = 0;
		}
		return;
	default:
		HandlePadEvent(rxEvent);
	}
}

void Host_WindowInput::HandlePadEvent(const SDL_Event& rxEvent)
{
	switch (rxEvent.type)
	{
	// SDL gives a device index when a pad is added but an instance id when it is removed and in
	// its other events. The two are not interchangeable.
	case SDL_CONTROLLERDEVICEADDED:
		AddPad(rxEvent.cdevice.which);
		return;
	case SDL_CONTROLLERDEVICEREMOVED:
		RemovePad(rxEvent.cdevice.which);
		return;
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP:
	{
		Channel* pxChannel = PadChannel(rxEvent.cbutton.which);
		const s32 iRow = Find(Host_WindowPadButtonBindings(), rxEvent.cbutton.button);
		// Events of a pad that holds no channel are dropped.
		if (!pxChannel || iRow < 0)
			return;
		const bool bDown = rxEvent.type == SDL_CONTROLLERBUTTONDOWN;
		const bool bWasDown = SetBit(pxChannel->m_xPad.m_uButtons, iRow, bDown);
		Press(s_axPadButtons[iRow].m_xAction, bDown, bWasDown == bDown, *pxChannel);
		return;
	}
	case SDL_CONTROLLERAXISMOTION:
	{
		Channel* pxChannel = PadChannel(rxEvent.caxis.which);
		if (!pxChannel)
			return;
		Pad& rxPad = pxChannel->m_xPad;
		const f32 fValue = AxisValue(rxEvent.caxis.value);
		switch (rxEvent.caxis.axis)
		{
		case SDL_CONTROLLER_AXIS_LEFTX: rxPad.m_afLeft[0] = fValue; return;
		// SDL's stick y grows downwards; the sign is turned so that up is positive.
		case SDL_CONTROLLER_AXIS_LEFTY: rxPad.m_afLeft[1] = -fValue; return;
		case SDL_CONTROLLER_AXIS_RIGHTX: rxPad.m_afRight[0] = fValue; return;
		case SDL_CONTROLLER_AXIS_RIGHTY: rxPad.m_afRight[1] = -fValue; return;
		default: break;
		}
		// Only axes other than the four stick axes get here.
		const s32 iRow = Find(Host_WindowPadTriggerBindings(), rxEvent.caxis.axis);
		if (iRow < 0)
			return;
		const bool bDown = rxEvent.caxis.value >= kiTriggerHeld;
		const bool bWasDown = SetBit(rxPad.m_uButtons, s32(kuPadButtonRows) + iRow, bDown);
		// A trigger sends many motion events during one pull. The flick starts just at the one
		// that crosses the threshold, as the others leave the bit unchanged.
		Press(s_axPadTriggers[iRow].m_xAction, bDown, bWasDown == bDown, *pxChannel);
		return;
	}
	default:
		return;
	}
}

// Testing the controller matters as well as the id: an empty pad holds -1, which is also what SDL
// returns for an invalid device.
Host_WindowInput::Channel* Host_WindowInput::PadChannel(SDL_JoystickID iInstance)
{
	for (Channel& rxChannel : m_axChannels)
		if (rxChannel.m_xPad.m_pxController && rxChannel.m_xPad.m_iInstance == iInstance)
			return &rxChannel;
	return nullptr;
}

// Opens the pad on the lowest channel without one. With all four taken the loop ends and the pad
// is left unopened.
void Host_WindowInput::AddPad(s32 iDeviceIndex)
{
	if (PadChannel(SDL_JoystickGetDeviceInstanceID(iDeviceIndex)))
		return; // already open (SDL reports the pads present at start as added)
	for (Channel& rxChannel : m_axChannels)
	{
		if (rxChannel.m_xPad.m_pxController)
			continue;
		SDL_GameController* pxController = SDL_GameControllerOpen(iDeviceIndex);
		// No other channel is tried, since the same device would be opened again.
		if (!pxController)
			return;
		rxChannel.m_xPad = Pad();
		rxChannel.m_xPad.m_pxController = pxController;
		rxChannel.m_xPad.m_iInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pxController));
		return;
	}
}

void Host_WindowInput::RemovePad(SDL_JoystickID iInstance)
{
	Channel* pxChannel = PadChannel(iInstance);
	if (!pxChannel)
		return;
	SDL_GameControllerClose(pxChannel->m_xPad.m_pxController);
	// A fresh Pad also releases its held buttons and centres its sticks. Channel 0 stays connected
	// through the keyboard, while another channel reads as disconnected from the next sample.
	pxChannel->m_xPad = Pad();
}

// The reference points into m_axStates, which the next sample overwrites, so copy the state to
// keep it longer. Any change of frame number, backwards too, samples again. Channel numbers wrap:
// 5 reads channel 1.
const Host_RemoteState& Host_WindowInput::GetState(u32 uChannel, u32 uFrame)
{
	if (m_iSampledFrame != s64(uFrame))
		Sample(uFrame);
	return m_axStates[uChannel % kuChannels];
}

void Host_WindowInput::Sample(u32 uFrame)
{
	m_iSampledFrame = uFrame;
	// All channels are sampled together, so the remotes agree on the moment whichever is read
	// first.
	for (u32 uChannel = 0; uChannel < kuChannels; ++uChannel)
		SampleChannel(uChannel, uFrame, m_axStates[uChannel]);
}

void Host_WindowInput::SampleChannel(u32 uChannel, u32 uFrame, Host_RemoteState& rxState)
{
	Channel& rxChannel = m_axChannels[uChannel];
	const Pad& rxPad = rxChannel.m_xPad;
	// Starts from defaults, so nothing of the previous frame is carried over and a disconnected
	// remote reports no input.
	rxState = Host_RemoteState();
	rxState.m_bConnected = uChannel == 0 || rxPad.m_pxController;
	if (!rxState.m_bConnected)
		return;
	Held xHeld;
	if (uChannel == 0)
	{
		ApplyHeld(Host_WindowKeyBindings(), m_uKeys, 0, xHeld);
		ApplyHeld(Host_WindowMouseBindings(), m_uMouseButtons, 0, xHeld);
		rxState.m_afPointer[0] = m_afPointer[0];
		rxState.m_afPointer[1] = m_afPointer[1];
	}
	ApplyHeld(Host_WindowPadButtonBindings(), rxPad.m_uButtons, 0, xHeld);
	ApplyHeld(Host_WindowPadTriggerBindings(), rxPad.m_uButtons, kuPadButtonRows, xHeld);
	// The keys win over the gamepad's sticks while any of them is held.
	f32 afLeft[2] = {rxPad.m_afLeft[0], rxPad.m_afLeft[1]}, afRight[2] = {rxPad.m_afRight[0], rxPad.m_afRight[1]};
	// Works on the local copies. Scaling the pad's own values would apply the dead zone again at
	// each sample until the next motion event.
	DeadZone(afLeft);
	DeadZone(afRight);
	const f32* pfStick = xHeld.m_bStickKeys ? xHeld.m_afStick : afLeft;
	f32* pfTilt = xHeld.m_bTiltKeys ? xHeld.m_afTilt : afRight;
	rxState.m_uHold = xHeld.m_uHold;
	rxState.m_afStick[0] = pfStick[0];
	rxState.m_afStick[1] = pfStick[1];
	ClampToCircle(rxState.m_afStick);
	// pfTilt points at one of the locals above, so clamping in place is harmless to the stored
	// input. TiltToAcc expects a length of at most 1.
	ClampToCircle(pfTilt);
	ClampToCircle(xHeld.m_afNunchukTilt);
	TiltToAcc(pfTilt, rxState.m_afAcc);
	TiltToAcc(xHeld.m_afNunchukTilt, rxState.m_afNunchukAcc);
	// Has to come after TiltToAcc, which overwrites the accelerations that the traces are added
	// to.
	PlayTraces(rxChannel, uFrame, rxState);
}

// Traces pressed since the last sample begin in this frame; each adds its sample to the resting
// acceleration.
void Host_WindowInput::PlayTraces(Channel& rxChannel, u32 uFrame, Host_RemoteState& rxState)
{
	for (u32 i = 0; i < kuTraces; ++i)
	{
		s64& riStart = rxChannel.m_aiTraceStart[i];
		// A new press restarts a trace that is still running.
		if (rxChannel.m_uPendingTraces & (1u << i))
			riStart = uFrame;
		const Trace& rxTrace = kaxTraces[i];
		// The sample follows from the frame number: a shake begun in frame 100 plays samples 0 to
		// 8 in frames 100 to 108 and ends at 109. Frames never sampled skip their samples instead
		// of stretching the trace.
		const s64 iSample = s64(uFrame) - riStart;
		// A negative sample means the frame count went backwards, which ends the trace too. Traces
		// are independent, so a flick and a shake of one device add up: 2.5 + 0.8 in their first
		// frame.
		if (riStart < 0 || iSample < 0 || iSample >= s64(rxTrace.m_uLength))
		{
			riStart = -1;
			continue;
		}
		(rxTrace.m_bNunchuk ? rxState.m_afNunchukAcc : rxState.m_afAcc)[1] += rxTrace.m_pfSamples[iSample];
	}
	// Cleared once the loop has looked at each bit; a bit left set would restart its trace every
	// frame.
	rxChannel.m_uPendingTraces = 0;
}
#endif
