#pragma once
// Diagnostics: formatted lines appended to the engine's log files (such as the loader's
// "logfiles\loads.txt") and sent to the debugger output. Both engine threads write the debugger
// output, so it is serialised by a recursive lock that the writing thread may already hold.
//
// A line is formatted into 1,024 bytes (a longer one is cut to 1,023 characters). A log file that
// cannot be opened is skipped silently.
#include "Kelvo/Independent/Core/Kelvo_Mutex.h"

void __Kelvo_LogfileOutput(const char* szFilename, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
void __Kelvo_SimpleLogfileOutput(const char* szFilename, const char* szFormat, ...)
	__attribute__((format(printf, 2, 3)));
// Empties the log file.
void __Kelvo_SimpleLogfileClear(const char* szFilename);
void __Kelvo_OutputToDebugger(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

extern Kelvo_Mutex g_xOSReportMutex;
