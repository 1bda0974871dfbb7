// The log files are host files under the data folder (Host_MapDataFile maps the engine's names);
// the debugger output is the platform's report channel.
#include <cstdarg>
#include <cstdio>

#include "Host/OS/Host_DataPath.h"
#include "Host/OS/OS.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"

// Held around OSReport so that lines from different threads do not mix.
Kelvo_Mutex g_xOSReportMutex;

namespace
{
constexpr size_t LINE_BUFFER_SIZE = 1024;

// vsnprintf is given 1023 bytes, its terminator included, so text beyond 1022 characters is cut.
void FormatLine(char (&acLine)[LINE_BUFFER_SIZE], const char* szFormat, va_list xArgs)
{
	acLine[LINE_BUFFER_SIZE - 1] = '\0';
	std::vsnprintf(acLine, LINE_BUFFER_SIZE - 1, szFormat, xArgs);
}

// Opens and closes the file on each call, so the text has left the stdio buffer on return. If the
// name cannot be mapped or the file cannot be opened, the text is dropped without a report.
void WriteLogfile(const char* szFilename, const char* szMode, const char* szText)
{
	char acHostPath[4096];
	if (!Host_MapDataFile(szFilename, acHostPath, sizeof(acHostPath)))
		return;
	std::FILE* pxFile = std::fopen(acHostPath, szMode);
	if (!pxFile)
		return;
	std::fputs(szText, pxFile);
	std::fclose(pxFile);
}

// Uses up xArgs; the caller starts and ends the list.
void AppendToLogfile(const char* szFilename, const char* szFormat, va_list xArgs)
{
	char acLine[LINE_BUFFER_SIZE];
	FormatLine(acLine, szFormat, xArgs);
	WriteLogfile(szFilename, "a", acLine);
}
} // namespace

void __Kelvo_LogfileOutput(const char* szFilename, const char* szFormat, ...)
{
	va_list xArgs;
	va_start(xArgs, szFormat);
	AppendToLogfile(szFilename, szFormat, xArgs);
	va_end(xArgs);
}

void __Kelvo_SimpleLogfileOutput(const char* szFilename, const char* szFormat, ...)
{
	va_list xArgs;
	va_start(xArgs, szFormat);
	AppendToLogfile(szFilename, szFormat, xArgs);
	va_end(xArgs);
}

// Mode "w" does the clearing, and creates the file if it is absent.
void __Kelvo_SimpleLogfileClear(const char* szFilename) { WriteLogfile(szFilename, "w", ""); }

void __Kelvo_OutputToDebugger(const char* szFormat, ...)
{
	char acLine[LINE_BUFFER_SIZE];
	va_list xArgs;
	va_start(xArgs, szFormat);
	FormatLine(acLine, szFormat, xArgs);
	va_end(xArgs);
	g_xOSReportMutex.Lock();
	// The finished line goes through "%s" so that a percent sign in it is not read as a format
	// again.
	OSReport("%s", acLine);
	g_xOSReportMutex.Unlock();
}
