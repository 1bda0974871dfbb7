#pragma once
// Exit statuses of the host program (our own).
#include "Host/GX/GXStruct.h"

enum HOST_EXIT
{
	HOST_EXIT_FINISHED = 0, // main's final stop with "Finished\n"
	HOST_EXIT_PANIC = 2,	// any other panic stop
	HOST_EXIT_FATAL = 3,	// the fatal screen (out of memory, processor exceptions)
	HOST_EXIT_USAGE = 64,	// a bad command-line option
};

// Called by the window layer, when there is one, to show a fatal screen (its text in the foreground
// colour on the background colour) before the exit.
typedef void (*Host_FatalScreenSink)(GXColor xForeground, GXColor xBackground, const char* szMessage);
void Host_SetFatalScreenSink(Host_FatalScreenSink pfnSink);

// Flushes standard output and error and ends the process at once (no static destructors: the
// console's stops halt the machine where it stands).
[[noreturn]] void Host_Exit(int iStatus);
