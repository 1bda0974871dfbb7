#pragma once
// The window (ours): with "--window", or with neither "--window" nor "--headless" when SDL2 opens a
// display, the program shows its frames in an SDL2 window, takes the keyboard, the mouse and gamepads
// as its remotes (Host_WindowInput.h) and plays its sound on the sound device (Host_WindowAudio.h). A build without SDL2 has no window: the display probe
// answers no and opening fails.
//
// All window work runs on the thread that opened the window (the program's main thread), inside the
// host's own calls: each frame the video interface shows is presented there, scaled to the window with
// its 4:3 shape kept (nearest texel, black beside it), and the window's events are read after each
// presented frame and at the end of each main-loop frame. A frame shown on another thread waits for
// the opening thread's next such call (Host_WindowPumpEvents). Events never call engine code, except the reset key, which
// presses the reset button whose callback only records it. Closing the window asks the program to quit
// (Host_WindowCloseRequested). A fatal screen opened while the window is there shows in it until the
// window is closed or a key is pressed.
#include "Host/WPAD/Host_RemoteState.h"

// Whether SDL2 can open a display (its video subsystem stays started when it can); when not, *pszWhy
// says why.
bool Host_WindowProbeDisplay(const char** pszWhy);
// Opens the window on the calling thread (false, with why, when it cannot) and becomes the video
// interface's sink, the remotes' input and the fatal screen.
bool Host_WindowOpen(const char** pszWhy);
bool Host_WindowIsOpen();

// A shown frame: packed RGB, uWidth x uHeight pixels.
void Host_WindowShowFrame(const u8* pucRGB, u32 uWidth, u32 uHeight);
// On the window's thread: presents the frame another thread showed since, if any, and reads the
// window's events. Elsewhere nothing.
void Host_WindowPumpEvents();
// The window was closed: the program is to quit as its menu's "Quit" does.
bool Host_WindowCloseRequested();
// The remote of channel iChan (0 to 3) as the devices drive it during main-loop frame uFrame.
Host_RemoteState Host_WindowGetRemoteState(s32 iChan, u32 uFrame);

struct Host_WindowRect
{
	s32 x, y, w, h;
};
// Where the frame lies on an output of iWidth x iHeight: the largest 4:3 rectangle, centred.
Host_WindowRect Host_WindowFrameRect(s32 iWidth, s32 iHeight);

// Tests: closes the window (forgetting held inputs, pads and a close request); sets its size; reads
// what it shows (the renderer's output, at most uWidth x uHeight packed RGB; false when it cannot).
void Host_WindowClose();
void Host_WindowSetSize(s32 iWidth, s32 iHeight);
bool Host_WindowReadPixels(u8* pucRGB, u32 uWidth, u32 uHeight);
