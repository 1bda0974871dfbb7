#pragma once
// The reset button, restarts and the return to the system menu. Here the button is a key in the
// window (headless: never pressed, unless a test presses it); a restart starts the program over with
// the same arguments, and there being no system menu to return to, the return ends the program.
#include "Host/OS/OSTypes.h"

typedef void (*OSResetCallback)(void);

BOOL OSGetResetButtonState();
OSResetCallback OSSetResetCallback(OSResetCallback pfnCallback);
// Starts the program over (the executable only); does not return, except where a test's restart hook
// records the call instead. A run given "--frames" whose frames are used up ends (status 0) instead.
void OSRestart(u32 uResetCode);
// Leaves for the console's system menu: here a line on standard error, then the program ends with
// status 0. Does not return, except where a test's hook records the call instead.
void OSReturnToMenu();

// Ours: press or release the button, as the window's key or a test does; a press calls the callback.
void Host_SetResetButton(bool bPressed);

// Ours: a hook that takes restarts instead of starting the program over (tests record the call); null
// removes it. Returns the previous one.
typedef void (*Host_RestartHook)(u32 uResetCode);
Host_RestartHook Host_SetRestartHook(Host_RestartHook pfnHook);

// Ours: the same for the return to the system menu.
typedef void (*Host_ReturnToMenuHook)();
Host_ReturnToMenuHook Host_SetReturnToMenuHook(Host_ReturnToMenuHook pfnHook);
