#pragma once
// A console line that a menu object runs: the command's name and its default argument text. The line
// is the name, one space and the arguments (an override's, else the default's, else none).
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_Chunk_Stream;

class Kelvo_GUIMenu_ConsoleCmd
{
public:
	static constexpr u32 LINE_CHARS = 256; // a longer line is cut

	// Runs the line through the console with its output going to pfnOutput when given; the command's
	// own answer, false for an empty name.
	bool Execute(const char* szArgsOverride, void (*pfnOutput)(const char16_t*)) const;
	// The record: version 0, the name, the arguments.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	void Copy(const Kelvo_GUIMenu_ConsoleCmd* pxSource);

	Kelvo_String m_xConsoleCmdName;
	Kelvo_String m_xConsoleCmdArgs;
};
