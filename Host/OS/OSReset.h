#pragma once
// The reset button and restarts. Here the button is a key in the window (headless: never pressed,
// unless a test presses it); a restart starts the program over with the same arguments.
#include "Host/OS/OSTypes.h"

typedef void (*OSResetCallback)(void);

BOOL OSGetResetButtonState();
OSResetCallback OSSetResetCallback(OSResetCallback pfnCallback);
// Starts the program over (the executable only); does not return.
[[noreturn]] void OSRestart(u32 uResetCode);

// Ours: press or release the button, as the window's key or a test does; a press calls the callback.
void Host_SetResetButton(bool bPressed);
