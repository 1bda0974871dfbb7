#pragma once
// One line in the load log for a stored record that fails its checks (a tree, a collision mesh, a
// material chunk). Readers of outside data refuse a bad record and say why here; they never assert.
//
// The line goes through s_pfnOutput, which tests point at a recorder. Its default writes it to the
// load log and the debugger output.
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

class Kelvo_LoadRefusal
{
public:
	typedef void (*OutputFunction)(const char* szLine);

	static OutputFunction s_pfnOutput;
	static void DefaultOutput(const char* szLine);

	template <typename... T> static void Log(const char* szFormat, const T&... rxArgs)
	{
		char szLine[kLineSize];
		Kelvo_PrintfToBfr(szLine, szFormat, kLineSize, true, rxArgs...);
		s_pfnOutput(szLine);
	}

private:
	// Room for a file name of 255 characters and a refusal of as many (Kelvo_ChunkSource).
	static constexpr u32 kLineSize = 640;
};
