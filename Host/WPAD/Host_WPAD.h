#pragma once
// Our own side of the remote library: where the remotes' state comes from. Headless, the source is
// the input script named by "--input FILE" (Host_InputScript.h), loaded on first use and read at the
// main-loop frame in progress (Host_TimeFramesCompleted), so every read within one frame sees the
// same state. Without a script, the window's keyboard, mouse and gamepads are the source when the
// window is open (Host/Window/Host_Window.h); otherwise no remote is there. With a script the devices
// are ignored.
#include "Host/WPAD/Host_RemoteState.h"
#include "Host/WPAD/wpad.h"

// The state of a channel's remote now (disconnected for a channel outside 0 to 3).
Host_RemoteState Host_WPADGetRemoteState(s32 iChan);

// Tests: use this script text in place of the options' file, its frame 0 being main-loop frame
// uStartFrame (null: forget it, and take the options' file again at the next read).
void Host_WPADUseScriptText(const char* szText, u32 uStartFrame);

// Tests: the device type WPADProbe reports for the channel while a remote is there, standing for an
// extension this host does not model (a classic controller, say); WPAD_DEV_NOT_FOUND: the remote's own.
void Host_WPADSetDeviceType(s32 iChan, u32 uType);

// What the engine handed to the library.
void Host_WPADGetAllocator(WPADAlloc* ppfnAlloc, WPADFree* ppfnFree);
u8 Host_WPADGetAutoSleepTime();
