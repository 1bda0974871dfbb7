#pragma once
// The executable's console lines: "--exec" lines run once start-up is done, in order, and
// "--exec-at N:LINE" lines run at the start of main-loop pass N (the first pass is 0), in the order
// given; a line whose pass went by inside a full-screen movie (whose frames count as passes) runs at
// the next pass. Each line's output goes to standard output and then on to the console's own output.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_ExecLines
{
public:
	static void RunStartUpLines();
	static void RunFrameLines(u32 uFrame);
	// Runs one line given as UTF-8 text.
	static void Run(const char* szLine);
	// The output function: the text as UTF-8 and a line break on standard output, then the console's
	// default output.
	static void Output(const char16_t* wszText);
};
