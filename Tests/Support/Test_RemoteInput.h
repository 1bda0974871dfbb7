#pragma once
// Scripted remotes through the engine's input, frame by frame as the in-game frame runs it: the
// input update, the control maps, then the end of the frame (virtual time moves on by one 60 Hz
// frame and the timers measure it). The script (the text format of "--input", see the README)
// starts at the next frame; the timers are reset and the input system started here, and the input
// system is shut down at the end.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Test_RemoteInput
{
public:
	// Script text, or the path of a script file when bIsFile (read as "--input FILE" would be).
	explicit Test_RemoteInput(const char* szScript, bool bIsFile = false);
	~Test_RemoteInput();
	Test_RemoteInput(const Test_RemoteInput&) = delete;
	Test_RemoteInput& operator=(const Test_RemoteInput&) = delete;

	// The main-loop frame that is the script's frame 0.
	u32 GetStartFrame() const { return m_uStartFrame; }
	// Runs one frame.
	void Frame();
	// The script frame the next Frame() runs.
	u32 m_uFrame = 0;

private:
	u32 m_uStartFrame;
	bool m_bWasVirtual;
	const char* m_szPreviousInput;
};
