/*
 * Formats a load fault once and sends the same line to the log file and the debugger. Both public
 * functions only gather the source name and offset and pass their arguments on.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"

#include <cstdarg>
#include <cstdio>

#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

namespace
{
void LogLine(const char* szSource, u32 uOffset, const char* szFormat, va_list xArgs)
{
	char acWhat[512];
	// Longer messages are cut to 511 characters. The finished text is then passed as an argument,
	// so a percent sign in it is not read as a format.
	std::vsnprintf(acWhat, sizeof(acWhat), szFormat, xArgs);
	const char* szName = szSource ? szSource : "(unnamed)";
	__Kelvo_LogfileOutput(FILELOADING_LOGFILE, "%s: %s at offset %u\n", szName, acWhat, uOffset);
	__Kelvo_OutputToDebugger("%s: %s at offset %u\n", szName, acWhat, uOffset);
}
} // namespace

void Kelvo_LogLoadFault(const char* szSource, u32 uOffset, const char* szFormat, ...)
{
	va_list xArgs;
	va_start(xArgs, szFormat);
	LogLine(szSource, uOffset, szFormat, xArgs);
	va_end(xArgs);
}

void Kelvo_LogChunkFault(int iFileHandle, const char* szFormat, ...)
{
	va_list xArgs;
	va_start(xArgs, szFormat);
	LogLine(Kelvo_FileAccess::GetFilename(iFileHandle), Kelvo_FileAccess::GetFilePosition(iFileHandle), szFormat, xArgs);
	va_end(xArgs);
}
