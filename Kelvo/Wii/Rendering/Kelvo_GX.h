#pragma once
// The graphics layer over the console's graphics processor: frames, buffer swaps and the flags that
// the swap acts on.

class Kelvo_GX
{
public:
	// Set by the reset button's callback; the next buffer swap restarts the program unless a fatal
	// error is on screen.
	static volatile bool s_bResetHasBeenPressed;
	static bool s_bFatalError;
};
