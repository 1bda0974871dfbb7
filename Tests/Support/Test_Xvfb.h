#pragma once
// An X server of the test's own (Xvfb, on a display number it picks itself), for the window's end-to-end
// tests: finds a program's window, takes the picture the server holds for it, closes it as a window
// manager would and presses keys in it. Built where the build has SDL2 and Xlib
// (VANDRELS_TEST_XVFB); a machine without the Xvfb program gets a server that is not running.
#ifdef VANDRELS_TEST_XVFB
#include <string>

#include "Tests/Support/Test_Golden.h"

class Test_Xvfb
{
public:
	// Starts the server with one screen of the given size (24-bit colour).
	Test_Xvfb(u32 uWidth, u32 uHeight);
	~Test_Xvfb();
	Test_Xvfb(const Test_Xvfb&) = delete;
	Test_Xvfb& operator=(const Test_Xvfb&) = delete;

	bool IsRunning() const { return m_pDisplay != nullptr; }
	// ":N", for DISPLAY.
	const std::string& GetDisplayName() const { return m_xName; }

	// The viewable top-level window that process iPid created, waiting up to dTimeout seconds; 0 when
	// none came.
	unsigned long FindWindow(int iPid, double dTimeout);
	// The window's picture as the server holds it (false when it cannot be read).
	bool Capture(unsigned long uWindow, Test_Picture& rxPicture);
	// Asks the window to close, as a window manager's close button does.
	void Close(unsigned long uWindow);
	// A press and release of the space bar sent to the window.
	void PressSpace(unsigned long uWindow);
	// A key (by its X key name: "w", "space") pressed down, or let go, in the window; held in between.
	void Key(unsigned long uWindow, const char* szKeyName, bool bDown);

private:
	int m_iPid = -1;
	std::string m_xName;
	void* m_pDisplay = nullptr; // Display*
};
#endif
