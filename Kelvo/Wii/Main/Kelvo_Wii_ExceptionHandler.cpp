/*
 * Routes five processor exceptions to one function, which sends the register dump to the debugger
 * and then shows the formatted screen text as a fatal error.
 */
#include "Kelvo/Wii/Main/Kelvo_Wii_ExceptionHandler.h"

#include "Host/OS/OS.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_FatalColours.h"
#include "Kelvo/Wii/Main/Kelvo_Wii_ExceptionDump.h"

namespace
{
// No host address is a console address: no frame of a real exception's stack can be read here.
bool ReadNoConsoleWord(u32, u32&) { return false; }

// The "%s" keeps a percent sign in the text from being read as a format.
void ReportToDebugger(const char* szText) { OSReport("%s", szText); }

void MyErrorHandler(OSError error, OSContext* context, u32 dsisr, u32 dar)
{
	static const OSContext s_xNoContext = {};
	char acBuffer[2048];
	Kelvo_Wii_ExceptionDump xDump(ReadNoConsoleWord, ReportToDebugger, acBuffer, sizeof(acBuffer));
	// A null context is replaced by zeros, so r1 is 0 and the walk lists no frames.
	xDump.Write(error, context ? *context : s_xNoContext, dsisr, dar);
	OSFatal(skFatalFg, skFatalBg, acBuffer);
}
} // namespace

void Kelvo_Wii_ExceptionHandler::Register()
{
	OSSetErrorHandler(OS_ERROR_DSI, MyErrorHandler);
	OSSetErrorHandler(OS_ERROR_ISI, MyErrorHandler);
	OSSetErrorHandler(OS_ERROR_ALIGNMENT, MyErrorHandler);
	OSSetErrorHandler(OS_ERROR_PROTECTION, MyErrorHandler);
	OSSetErrorHandler(OS_ERROR_FPE, MyErrorHandler);
}
