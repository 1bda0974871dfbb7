#pragma once
// The operating-system library: one header that brings in its parts, and the debugger output and
// panic stop.
#include <cstdarg>

#include "Host/OS/OSTypes.h"
#include "Host/OS/OSAlloc.h"
#include "Host/OS/OSArena.h"
#include "Host/OS/OSCache.h"
#include "Host/OS/OSError.h"
#include "Host/OS/OSFatal.h"
#include "Host/OS/OSMutex.h"
#include "Host/OS/OSReset.h"
#include "Host/OS/OSThread.h"
#include "Host/OS/OSTime.h"

// Debugger output: the formatted text goes to standard error unchanged, one writer at a time.
void OSReport(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
void OSVReport(const char* szFormat, va_list args);

// Panic stop: prints the source name, line and message to standard error and ends the program. It
// never returns. The program's normal end is main's final stop with "Finished\n", which exits 0;
// every other panic exits with HOST_EXIT_PANIC.
[[noreturn]] void OSPanic(const char* szFile, int iLine, const char* szFormat, ...)
	__attribute__((format(printf, 3, 4)));
