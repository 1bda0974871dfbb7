#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"

#include <cstdarg>
#include <cstdio>

#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

void Kelvo_LogLoadFault(const char* szSource, u32 uOffset, const char* szFormat, ...)
{
	char acWhat[512];
	va_list xArgs;
	va_start(xArgs, szFormat);
	std::vsnprintf(acWhat, sizeof(acWhat), szFormat, xArgs);
	va_end(xArgs);
	const char* szName = szSource ? szSource : "(unnamed)";
	__Kelvo_LogfileOutput(FILELOADING_LOGFILE, "%s: %s at offset %u\n", szName, acWhat, uOffset);
	__Kelvo_OutputToDebugger("%s: %s at offset %u\n", szName, acWhat, uOffset);
}
