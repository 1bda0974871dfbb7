#pragma once
// The render front end brought up for one test, as the engine's start-up does it: the console, the ROM
// font (loaded once a process), the front end with its GX layer and the texture registry, on virtual
// time; the camera at its defaults, at the origin looking along +z. Textures load from the disc that
// file access was started on (Test_Disc). The GX layer's frame counters and the render-state cache
// start from zero, as at power-on. Everything is taken down again when the fixture ends (the display
// buffers go back to the second memory bank, which a console never needs).
#include <functional>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Test_Picture;

class Test_Render
{
public:
	Test_Render();
	~Test_Render();
	Test_Render(const Test_Render&) = delete;
	Test_Render& operator=(const Test_Render&) = delete;

	// The GX layer's frame counters and flags and the render-state cache as at power-on; for a test that
	// brings the render front end up through the engine's own start-up.
	static void StartFromPowerOn();
	// The 640 x 480 screen that the program's start sets before the engine starts.
	static void SetScreen();
	// Gives the display buffers back to the second memory bank after the front end's shutdown.
	static void ReleaseDisplayBuffers();
	// Runs a console line (such as "Wii.ShowFPS 1"); false when the console did not take it.
	static bool Console(const char* szLine);
	// One whole frame: BeginFrame, the caller's drawing, EndFrame, then the primary timer and the end
	// of the main-loop frame, as the game's loop does.
	template <typename F> static void Frame(F&& rxDraw)
	{
		BeginFrame();
		rxDraw();
		EndFrame();
	}

	// The picture a frame drawn by rxDraw shows on screen, as the display path gives it: the frame, then
	// an empty one during which it is shown and written as a PNG under the test's scratch folder (named
	// xName). A failure when no picture could be read.
	static Test_Picture Picture(const std::string& xName, const std::function<void()>& rxDraw);
	// The frame buffer's pixels exactly as a frame over a black screen, drawn by rxDraw and ended as
	// usual (debug text, debug lines and the profile bars included), left them: the copy at its end does
	// not clear them this once.
	static Test_Picture Drawn(const std::function<void()>& rxDraw);

private:
	static void BeginFrame();
	static void EndFrame();

	bool m_bWasVirtual;
};
