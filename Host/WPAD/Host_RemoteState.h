#pragma once
// What an input source says about one remote channel at one moment (ours): whether a remote is
// there, whether a nunchuk is plugged into it, the buttons held and where its sensors are. The remote
// libraries turn it into their samples (Host/KPAD/kpad.h).
#include "Host/OS/Host_Types.h"

struct Host_RemoteState
{
	bool m_bConnected = false;
	bool m_bNunchuk = true;
	u32 m_uHold = 0; // WPAD_BUTTON_* bits, the nunchuk's C and Z included
	// Accelerations in units of gravity as the library reports them; at rest and level only y feels
	// gravity.
	f32 m_afAcc[3] = {0.0f, -1.0f, 0.0f};
	f32 m_afNunchukAcc[3] = {0.0f, -1.0f, 0.0f};
	f32 m_afStick[2] = {0.0f, 0.0f};   // nunchuk stick, x and y from -1 to 1
	f32 m_afPointer[2] = {0.0f, 0.0f}; // pointer on the screen, (0, 0) at its centre, edges at +-1
};
