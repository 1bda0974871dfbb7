/*
 * Writes refusal lines to their default destinations.
 */
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

Kelvo_LoadRefusal::OutputFunction Kelvo_LoadRefusal::s_pfnOutput = Kelvo_LoadRefusal::DefaultOutput;

void Kelvo_LoadRefusal::DefaultOutput(const char* szLine)
{
	// The finished line goes through %s so that a percent sign in it stays text.
	__Kelvo_LogfileOutput(FILELOADING_LOGFILE, "%s", szLine);
	__Kelvo_OutputToDebugger("%s", szLine);
}
