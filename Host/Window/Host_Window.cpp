/*
 * Shows frames in an SDL2 window and gathers the events that drive the remotes. A frame handed
 * over on the window's own thread is drawn at once; one from another thread is copied and waits
 * until the window's thread next pumps events. Pumping happens after each directly shown frame and
 * at frame end, and passes events to s_xInput, which Host_WindowGetRemoteState reads. Built
 * without SDL2, the window functions report that there is no window or do nothing, while the frame
 * rectangle is still worked out.
 */
#include "Host/Window/Host_Window.h"

#include <algorithm>

#include "Host/OS/Host_Exit.h"
#include "Host/OS/Host_Time.h"

// The largest 4:3 rectangle centred in the given area: 1920 x 1080 gives 1440 x 1080 at x 240, and
// 600 x 800 gives 600 x 450 at y 175.
Host_WindowRect Host_WindowFrameRect(s32 iWidth, s32 iHeight)
{
	// Cross-multiplied to compare the shapes without rounding, in 64 bits so that the products
	// cannot overflow.
	if (s64(iWidth) * 3 >= s64(iHeight) * 4)
	{
		const s32 iFrameWidth = s32(s64(iHeight) * 4 / 3);
		return {(iWidth - iFrameWidth) / 2, 0, iFrameWidth, iHeight};
	}
	const s32 iFrameHeight = s32(s64(iWidth) * 3 / 4);
	return {0, (iHeight - iFrameHeight) / 2, iWidth, iFrameHeight};
}

#ifdef HOST_HAVE_SDL2
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "Host/Window/Host_FatalScreen.h"
#include "Host/Window/Host_WindowAudio.h"
#include "Host/Window/Host_WindowInput.h"

namespace
{
// The size of the waiting-frame buffer, 1,244,160 bytes; Host_WindowShowFrame ignores any frame
// that needs more.
constexpr u32 kuMostFrameBytes = 720 * 576 * 3;

struct Window
{
	SDL_Window* m_pxWindow = nullptr;
	SDL_Renderer* m_pxRenderer = nullptr;
	SDL_Texture* m_pxTexture = nullptr;
	u32 m_uTextureWidth = 0, m_uTextureHeight = 0;
	pid_t m_iThread = 0; // the thread that opened the window
	// A frame shown on another thread, for the window's thread to present.
	bool m_bPending = false;
	u32 m_uPendingWidth = 0, m_uPendingHeight = 0;
};

// Constant-initialised: the window opens before the program's dynamic initialisers run, which must not
// reset it.
constinit Window s_xWindow;
constinit std::atomic<bool> s_bOpen{false};
constinit std::atomic<bool> s_bCloseRequested{false};
constinit Host_WindowInput s_xInput;
u8 s_aucPending[kuMostFrameBytes];
u8 s_aucFatal[HOST_FATAL_SCREEN_WIDTH * HOST_FATAL_SCREEN_HEIGHT * 3];

// SDL2 expects drawing and event handling on the thread that set up the window, so showing a frame
// and pumping events both ask this first.
bool OnWindowThread() { return gettid() == s_xWindow.m_iThread; }

// SIGINT and SIGTERM end the program as they do headless, not through SDL2's quit event.
void SetHints() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

SDL_Rect ToSDL(const Host_WindowRect& rx) { return {rx.x, rx.y, rx.w, rx.h}; }

// The largest whole multiple of the console's screen that fits nine tenths of the desktop.
void InitialSize(s32& riWidth, s32& riHeight)
{
	SDL_Rect xBounds{0, 0, 640, 480};
	SDL_GetDisplayUsableBounds(0, &xBounds);
	// A 1920 x 1080 desktop leaves 1728 x 972, which holds the screen twice each way: 1280 x 960.
	// The lower bound of 1 covers small desktops, and also the 640 x 480 that stands if the bounds
	// cannot be read.
	const s32 iScale = std::max(1, std::min(xBounds.w * 9 / 10 / 640, xBounds.h * 9 / 10 / 480));
	riWidth = 640 * iScale;
	riHeight = 480 * iScale;
}

void Present(const u8* pucRGB, u32 uWidth, u32 uHeight)
{
	Window& rx = s_xWindow;
	// The texture is kept from frame to frame and made anew only when the frame size changes. If
	// that fails the pointer is null, so this frame is skipped and the next one tries again.
	if (!rx.m_pxTexture || rx.m_uTextureWidth != uWidth || rx.m_uTextureHeight != uHeight)
	{
		if (rx.m_pxTexture)
			SDL_DestroyTexture(rx.m_pxTexture);
		rx.m_pxTexture = SDL_CreateTexture(rx.m_pxRenderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, s32(uWidth),
										   s32(uHeight));
		if (!rx.m_pxTexture)
			return;
		SDL_SetTextureScaleMode(rx.m_pxTexture, SDL_ScaleModeNearest);
		rx.m_uTextureWidth = uWidth;
		rx.m_uTextureHeight = uHeight;
	}
	SDL_UpdateTexture(rx.m_pxTexture, nullptr, pucRGB, s32(uWidth * 3));
	s32 iWidth = 0, iHeight = 0;
	SDL_GetRendererOutputSize(rx.m_pxRenderer, &iWidth, &iHeight);
	const SDL_Rect xFrame = ToSDL(Host_WindowFrameRect(iWidth, iHeight));
	// The clear paints the bars beside or above and below the picture, which the copy does not
	// cover.
	SDL_SetRenderDrawColor(rx.m_pxRenderer, 0, 0, 0, 255);
	SDL_RenderClear(rx.m_pxRenderer);
	SDL_RenderCopy(rx.m_pxRenderer, rx.m_pxTexture, nullptr, &xFrame);
	SDL_RenderPresent(rx.m_pxRenderer);
}

bool IsCloseEvent(const SDL_Event& rxEvent)
{
	return rxEvent.type == SDL_QUIT ||
		   (rxEvent.type == SDL_WINDOWEVENT && rxEvent.window.event == SDL_WINDOWEVENT_CLOSE);
}

// The fatal screen stays until the window is closed or a key is pressed: keys already down or queued
// when it comes do not count.
void FatalScreen(GXColor xForeground, GXColor xBackground, const char* szMessage)
{
	Host_FatalScreenDraw(xForeground, xBackground, szMessage, s_aucFatal);
	Present(s_aucFatal, HOST_FATAL_SCREEN_WIDTH, HOST_FATAL_SCREEN_HEIGHT);
	// Pumping first moves the system's waiting input into SDL2's queue, where the flush can drop
	// it; flushing alone would miss keys not collected yet.
	SDL_PumpEvents();
	SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
	for (;;)
	{
		SDL_Event xEvent;
		if (!SDL_WaitEventTimeout(&xEvent, 250))
			continue;
		// A key held since before the screen came keeps sending key-down events, marked as
		// repeats, so those are passed over.
		if (IsCloseEvent(xEvent) || (xEvent.type == SDL_KEYDOWN && !xEvent.key.repeat))
			return;
		// Nothing else redraws while this loop runs, so window events such as a resize or an
		// uncovering draw the picture again.
		if (xEvent.type == SDL_WINDOWEVENT)
			Present(s_aucFatal, HOST_FATAL_SCREEN_WIDTH, HOST_FATAL_SCREEN_HEIGHT);
	}
}

void FrameEndHook(bool) { Host_WindowPumpEvents(); }

// Registers the hook during dynamic initialisation, whether or not a window is open; without one
// the pump returns at once.
[[maybe_unused]] const bool s_bFrameEndHooked = (Host_AddFrameEndHook(FrameEndHook), true);

// Stores the reason, or SDL2's last error when none is given, if the caller asked for it. It
// returns false so that a failing function can end with it.
bool Fail(const char** pszWhy, const char* szWhy = nullptr)
{
	if (pszWhy)
		*pszWhy = szWhy ? szWhy : SDL_GetError();
	return false;
}

// A variable set to an empty string counts as not set.
bool HasValue(const char* szVariable)
{
	const char* szValue = std::getenv(szVariable);
	return szValue && *szValue;
}
} // namespace

// A display is one that SDL2 opens where the environment names one (or names SDL2's driver). SDL2
// falls back on drivers that show nothing (offscreen, dummy): those count only when asked for by name,
// as tests do.
bool Host_WindowProbeDisplay(const char** pszWhy)
{
	const char* szDriver = std::getenv("SDL_VIDEODRIVER");
	if (!HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY") && !HasValue("SDL_VIDEODRIVER"))
		return Fail(pszWhy, "neither DISPLAY nor WAYLAND_DISPLAY is set");
	SetHints();
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		return Fail(pszWhy);
	const char* szOpened = SDL_GetCurrentVideoDriver();
	const bool bShowsNothing = !std::strcmp(szOpened, "offscreen") || !std::strcmp(szOpened, "dummy");
	// The driver that opened must be the very one SDL_VIDEODRIVER names; otherwise the video
	// subsystem is shut down again and the probe fails. On success it stays initialised.
	if (bShowsNothing && !(szDriver && !std::strcmp(szDriver, szOpened)))
	{
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return Fail(pszWhy, "SDL2 opened no display, only its driver that shows nothing");
	}
	return true;
}

bool Host_WindowOpen(const char** pszWhy)
{
	if (s_bOpen)
		return true;
	// Must come before the video subsystem starts, since SDL2 looks at this hint while
	// initialising.
	SetHints();
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		return Fail(pszWhy);
	// Without gamepad support the keyboard and mouse still drive remote 0; without a sound device the
	// game runs silent.
	SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
	Window& rx = s_xWindow;
	s32 iWidth = 0, iHeight = 0;
	InitialSize(iWidth, iHeight);
	rx.m_pxWindow = SDL_CreateWindow("Vandrels", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, iWidth, iHeight,
									 SDL_WINDOW_RESIZABLE);
	if (rx.m_pxWindow)
		rx.m_pxRenderer = SDL_CreateRenderer(rx.m_pxWindow, -1, 0);
	// Falls back on drawing in software where the first choice of renderer cannot be had.
	if (rx.m_pxWindow && !rx.m_pxRenderer)
		rx.m_pxRenderer = SDL_CreateRenderer(rx.m_pxWindow, -1, SDL_RENDERER_SOFTWARE);
	// Covers a missing window too, as the renderer is then still null. Host_WindowClose undoes
	// however much was set up, skipping null pointers.
	if (!rx.m_pxRenderer)
	{
		Fail(pszWhy);
		Host_WindowClose();
		return false;
	}
	// In place before s_bOpen lets the other functions past their first check.
	rx.m_iThread = gettid();
	s_bOpen = true;
	Host_WindowAudioOpen();
	Host_SetFatalScreenSink(FatalScreen);
	return true;
}

void Host_WindowClose()
{
	Window& rx = s_xWindow;
	Host_WindowAudioClose();
	s_xInput.Reset();
	// Innermost first: the texture belongs to the renderer, and the renderer draws into the
	// window.
	if (rx.m_pxTexture)
		SDL_DestroyTexture(rx.m_pxTexture);
	if (rx.m_pxRenderer)
		SDL_DestroyRenderer(rx.m_pxRenderer);
	if (rx.m_pxWindow)
		SDL_DestroyWindow(rx.m_pxWindow);
	SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
	// Clears the pointers, the thread and any waiting frame, so that a later open starts afresh.
	rx = Window();
	if (s_bOpen)
		Host_SetFatalScreenSink(nullptr);
	s_bOpen = false;
	s_bCloseRequested = false;
}

bool Host_WindowIsOpen() { return s_bOpen; }

void Host_WindowShowFrame(const u8* pucRGB, u32 uWidth, u32 uHeight)
{
	if (!s_bOpen || size_t(uWidth) * uHeight * 3 > kuMostFrameBytes)
		return;
	if (OnWindowThread())
	{
		// Drops an older frame from another thread; the pump below would otherwise draw it over
		// this one.
		s_xWindow.m_bPending = false;
		Present(pucRGB, uWidth, uHeight);
		Host_WindowPumpEvents();
		return;
	}
	// Copied because the caller may reuse its buffer after the call. There is room for one frame:
	// a second one arriving before the next pump replaces it.
	std::memcpy(s_aucPending, pucRGB, size_t(uWidth) * uHeight * 3);
	s_xWindow.m_uPendingWidth = uWidth;
	s_xWindow.m_uPendingHeight = uHeight;
	s_xWindow.m_bPending = true;
}

void Host_WindowPumpEvents()
{
	if (!s_bOpen || !OnWindowThread())
		return;
	if (s_xWindow.m_bPending)
	{
		s_xWindow.m_bPending = false;
		Present(s_aucPending, s_xWindow.m_uPendingWidth, s_xWindow.m_uPendingHeight);
	}
	s32 iWidth = 0, iHeight = 0;
	// Mouse events carry window coordinates, so this rectangle comes from the window's size,
	// whereas Present uses the renderer's output size.
	SDL_GetWindowSize(s_xWindow.m_pxWindow, &iWidth, &iHeight);
	const SDL_Rect xFrame = ToSDL(Host_WindowFrameRect(iWidth, iHeight));
	SDL_Event xEvent;
	while (SDL_PollEvent(&xEvent))
	{
		// Only noted here: the window stays open until Host_WindowClose is called, and
		// Host_WindowCloseRequested passes the wish on.
		if (IsCloseEvent(xEvent))
			s_bCloseRequested = true;
		else
			s_xInput.HandleEvent(xEvent, xFrame);
	}
}

bool Host_WindowCloseRequested() { return s_bCloseRequested; }

Host_RemoteState Host_WindowGetRemoteState(s32 iChan, u32 uFrame)
{
	if (!s_bOpen || iChan < 0 || iChan > 3)
		return Host_RemoteState();
	return s_xInput.GetState(u32(iChan), uFrame);
}

void Host_WindowSetSize(s32 iWidth, s32 iHeight)
{
	if (s_bOpen)
		SDL_SetWindowSize(s_xWindow.m_pxWindow, iWidth, iHeight);
}

// Reads from the top left corner of the renderer's output; pucRGB must hold uWidth x uHeight x 3
// bytes. False when no window is open or SDL2 cannot read the pixels.
bool Host_WindowReadPixels(u8* pucRGB, u32 uWidth, u32 uHeight)
{
	if (!s_bOpen)
		return false;
	SDL_Rect xArea{0, 0, s32(uWidth), s32(uHeight)};
	return SDL_RenderReadPixels(s_xWindow.m_pxRenderer, &xArea, SDL_PIXELFORMAT_RGB24, pucRGB, s32(uWidth * 3)) == 0;
}

#else

namespace
{
const char* const kszNoWindow = "this build has no window: SDL2 was not found when it was built";
}

bool Host_WindowProbeDisplay(const char** pszWhy)
{
	if (pszWhy)
		*pszWhy = kszNoWindow;
	return false;
}
// Goes through the probe so that both give the same reason.
bool Host_WindowOpen(const char** pszWhy) { return Host_WindowProbeDisplay(pszWhy); }
bool Host_WindowIsOpen() { return false; }
void Host_WindowShowFrame(const u8*, u32, u32) {}
void Host_WindowPumpEvents() {}
bool Host_WindowCloseRequested() { return false; }
Host_RemoteState Host_WindowGetRemoteState(s32, u32) { return Host_RemoteState(); }
void Host_WindowClose() {}
void Host_WindowSetSize(s32, s32) {}
bool Host_WindowReadPixels(u8*, u32, u32) { return false; }
#endif
