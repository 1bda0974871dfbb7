/*
 * Runs a private Xvfb server as a child process and talks to it over one Xlib connection. The
 * constructor forks the server, learns its display number through a pipe and opens the connection;
 * a failure on the way leaves m_pDisplay null, which IsRunning reports. FindWindow then yields the
 * window id that Capture, Close and Key take. Close and Key need an open connection, while
 * FindWindow and Capture answer 0 and false without one. The destructor drops the connection
 * before it ends the server.
 */
#include "Tests/Support/Test_Xvfb.h"

#ifdef VANDRELS_TEST_XVFB
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Tests/Support/Test_RunProgram.h"

namespace
{
Display* Dpy(void* p) { return static_cast<Display*>(p); }

// Windows come and go while the test looks at them (SDL2 makes short-lived ones): a request about a
// window that is gone fails, and the failure is an answer here, not the end of the test program
// (Xlib's own handler exits).
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Reads the display number Xvfb writes to the pipe once it listens ("" when it did not).
std::string ReadDisplayNumber(int iFd)
{
	// The 20 seconds are for each byte, not the whole number. Only a newline proves the number
	// complete: "57\n" gives "57", but "5" and then end of file gives "".
	std::string xNumber;
	pollfd xPoll{iFd, POLLIN, 0};
	char c = 0;
	while (poll(&xPoll, 1, 20000) > 0 && read(iFd, &c, 1) == 1 && c != '\n')
		xNumber += c;
	return c == '\n' ? xNumber : "";
}

// Returns -1 for a window without the property or already gone. Xlib hands 32-bit property items
// over as longs, even where a long has 64 bits, hence the cast.
long WindowPid(Display* pxDisplay, Window uWindow)
{
	Atom uType = 0;
	int iFormat = 0;
	unsigned long uItems = 0, uAfter = 0;
	unsigned char* pucData = nullptr;
	long iPid = -1;
	const Atom uPidAtom = XInternAtom(pxDisplay, "_NET_WM_PID", False);
	if (XGetWindowProperty(pxDisplay, uWindow, uPidAtom, 0, 1, False, XA_CARDINAL, &uType, &iFormat, &uItems, &uAfter,
						   &pucData) == Success &&
		pucData && uItems == 1)
		iPid = *reinterpret_cast<long*>(pucData);
	if (pucData)
		XFree(pucData);
	return iPid;
}
} // namespace

Test_Xvfb::Test_Xvfb(u32 uWidth, u32 uHeight)
{
	int aiPipe[2];
	if (pipe(aiPipe) != 0)
		return;
	const std::string xFd = std::to_string(aiPipe[1]);
	const std::string xScreen = std::to_string(uWidth) + "x" + std::to_string(uHeight) + "x24";
	const pid_t iParent = getpid();
	m_iPid = fork();
	if (m_iPid == 0)
	{
		Test_EndWithParent(iParent);
		close(aiPipe[0]);
		// Its chatter stays out of the test's output, and its ends of the test runner's pipes closed.
		const int iNull = open("/dev/null", O_WRONLY);
		dup2(iNull, 1);
		dup2(iNull, 2);
		execlp("Xvfb", "Xvfb", "-displayfd", xFd.c_str(), "-screen", "0", xScreen.c_str(), "-nolisten", "tcp",
			   static_cast<char*>(nullptr));
		// Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
		// from the test program.
		_exit(127);
	}
	// With this copy of the write end left open, a child that died would give no end of file, and
	// the read would wait out its timeout.
	close(aiPipe[1]);
	const std::string xNumber = ReadDisplayNumber(aiPipe[0]);
	close(aiPipe[0]);
	if (xNumber.empty())
		return;
	m_xName = ":" + xNumber;
	XSetErrorHandler(IgnoreErrors);
	m_pDisplay = XOpenDisplay(m_xName.c_str());
}

Test_Xvfb::~Test_Xvfb()
{
	if (m_pDisplay)
		XCloseDisplay(Dpy(m_pDisplay));
	// The pid stays -1 when the pipe or the fork failed, and kill(-1) would signal every process
	// it may reach.
	if (m_iPid > 0)
	{
		kill(m_iPid, SIGTERM);
		waitpid(m_iPid, nullptr, 0);
	}
}

unsigned long Test_Xvfb::FindWindow(int iPid, double dTimeout)
{
	Display* pxDisplay = Dpy(m_pDisplay);
	const auto xEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(dTimeout);
	while (pxDisplay && std::chrono::steady_clock::now() < xEnd)
	{
		Window uRoot = 0, uParent = 0, *puChildren = nullptr;
		unsigned int uCount = 0;
		Window uFound = 0;
		// Looks only at the root's direct children, so a window manager that wraps windows in
		// frames would hide them.
		if (XQueryTree(pxDisplay, DefaultRootWindow(pxDisplay), &uRoot, &uParent, &puChildren, &uCount))
			for (unsigned int i = 0; i < uCount && !uFound; ++i)
			{
				XWindowAttributes xAttributes;
				if (WindowPid(pxDisplay, puChildren[i]) == iPid && XGetWindowAttributes(pxDisplay, puChildren[i], &xAttributes) &&
					xAttributes.map_state == IsViewable)
					uFound = puChildren[i];
			}
		if (puChildren)
			XFree(puChildren);
		if (uFound)
			return uFound;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	return 0;
}

bool Test_Xvfb::Capture(unsigned long uWindow, Test_Picture& rxPicture)
{
	Display* pxDisplay = Dpy(m_pDisplay);
	XWindowAttributes xAttributes;
	if (!pxDisplay || !XGetWindowAttributes(pxDisplay, uWindow, &xAttributes))
		return false;
	XImage* pxImage = XGetImage(pxDisplay, uWindow, 0, 0, xAttributes.width, xAttributes.height, AllPlanes, ZPixmap);
	if (!pxImage)
		return false;
	rxPicture.m_uWidth = u32(xAttributes.width);
	rxPicture.m_uHeight = u32(xAttributes.height);
	rxPicture.m_xRGB.resize(size_t(rxPicture.m_uWidth) * rxPicture.m_uHeight * 3);
	for (u32 y = 0; y < rxPicture.m_uHeight; ++y)
		for (u32 x = 0; x < rxPicture.m_uWidth; ++x)
		{
			const unsigned long uPixel = XGetPixel(pxImage, int(x), int(y));
			// Three bytes a pixel, rows from the top without padding: at width 640, x 2, y 1
			// starts at byte 1926. Pixel 0x336699 becomes 0x33, 0x66, 0x99.
			u8* puc = &rxPicture.m_xRGB[(size_t(y) * rxPicture.m_uWidth + x) * 3];
			puc[0] = u8(uPixel >> 16);
			puc[1] = u8(uPixel >> 8);
			puc[2] = u8(uPixel);
		}
	XDestroyImage(pxImage);
	return true;
}

void Test_Xvfb::Close(unsigned long uWindow)
{
	Display* pxDisplay = Dpy(m_pDisplay);
	XEvent xEvent{};
	xEvent.xclient.type = ClientMessage;
	xEvent.xclient.window = uWindow;
	xEvent.xclient.message_type = XInternAtom(pxDisplay, "WM_PROTOCOLS", False);
	xEvent.xclient.format = 32;
	xEvent.xclient.data.l[0] = long(XInternAtom(pxDisplay, "WM_DELETE_WINDOW", False));
	xEvent.xclient.data.l[1] = CurrentTime;
	// With an empty event mask the event goes to the client that created the window.
	XSendEvent(pxDisplay, uWindow, False, NoEventMask, &xEvent);
	XFlush(pxDisplay);
}

void Test_Xvfb::PressSpace(unsigned long uWindow)
{
	Key(uWindow, "space", true);
	Key(uWindow, "space", false);
}

void Test_Xvfb::Key(unsigned long uWindow, const char* szKeyName, bool bDown)
{
	Display* pxDisplay = Dpy(m_pDisplay);
	const int iType = bDown ? KeyPress : KeyRelease;
	XEvent xEvent{};
	xEvent.xkey.type = iType;
	xEvent.xkey.display = pxDisplay;
	xEvent.xkey.window = uWindow;
	xEvent.xkey.root = DefaultRootWindow(pxDisplay);
	xEvent.xkey.subwindow = None;
	xEvent.xkey.time = CurrentTime;
	xEvent.xkey.same_screen = True;
	xEvent.xkey.keycode = XKeysymToKeycode(pxDisplay, XStringToKeysym(szKeyName));
	XSendEvent(pxDisplay, uWindow, True, bDown ? KeyPressMask : KeyReleaseMask, &xEvent);
	XFlush(pxDisplay);
}
#endif
