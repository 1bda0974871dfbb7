/*
 * Carries the program's diagnostic text to standard error and ends the process. Reports pass
 * through one formatter, which a switch can silence and a lock serialises. Panics and fatal
 * screens ignore both and finish in the shared exit, so a panic raised while a report holds the
 * lock does not wait for it.
 */
#include "Host/OS/OS.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "Host/OS/Host_Exit.h"
#include "Host/OS/Host_Report.h"

namespace
{
// Writers from any thread (the engine's two, and host threads) take turns on standard error.
std::mutex& ReportLock()
{
	static std::mutex s_xLock;
	return s_xLock;
}

Host_FatalScreenSink s_pfnFatalSink = nullptr;
std::atomic<bool> s_bReportEnabled{true};
} // namespace

void Host_SetReportEnabled(bool bEnabled) { s_bReportEnabled = bEnabled; }

void OSVReport(const char* szFormat, va_list args)
{
	// Tested before the lock, so a silenced report neither waits nor formats.
	if (!s_bReportEnabled)
		return;
	std::lock_guard<std::mutex> xGuard(ReportLock());
	std::vfprintf(stderr, szFormat, args);
	std::fflush(stderr);
}

void OSReport(const char* szFormat, ...)
{
	va_list args;
	va_start(args, szFormat);
	OSVReport(szFormat, args);
	va_end(args);
}

void Host_Exit(int iStatus)
{
	std::fflush(stdout);
	std::fflush(stderr);
	// _exit runs no static destructors or atexit handlers and flushes no streams, hence the two
	// flushes above.
	_exit(iStatus);
}

void Host_SetFatalScreenSink(Host_FatalScreenSink pfnSink) { s_pfnFatalSink = pfnSink; }

void OSPanic(const char* szFile, int iLine, const char* szFormat, ...)
{
	char acMessage[1024];
	va_list args;
	va_start(args, szFormat);
	std::vsnprintf(acMessage, sizeof(acMessage), szFormat, args);
	va_end(args);
	// main's final stop is the program's normal end.
	const bool bFinished = std::strcmp(acMessage, "Finished\n") == 0;
	std::fflush(stdout);
	if (bFinished)
		std::fputs(acMessage, stderr);
	else
		std::fprintf(stderr, "%s:%d: Panic: %s", szFile, iLine, acMessage);
	Host_Exit(bFinished ? HOST_EXIT_FINISHED : HOST_EXIT_PANIC);
}

void OSFatal(GXColor xForeground, GXColor xBackground, const char* szMessage)
{
	std::fflush(stdout);
	const size_t uLen = std::strlen(szMessage);
	std::fputs(szMessage, stderr);
	// The empty test comes first because uLen - 1 would wrap at 0.
	if (uLen == 0 || szMessage[uLen - 1] != '\n')
		std::fputc('\n', stderr);
	// Called after the text is written, so the message is out even if the sink never returns.
	if (s_pfnFatalSink)
		s_pfnFatalSink(xForeground, xBackground, szMessage);
	Host_Exit(HOST_EXIT_FATAL);
}
