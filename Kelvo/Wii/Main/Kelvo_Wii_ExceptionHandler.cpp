#include "Kelvo/Wii/Main/Kelvo_Wii_ExceptionHandler.h"

#include <cstdio>

#include "Host/OS/OS.h"

namespace
{
const GXColor skFatalFg = {255, 255, 255, 0};
const GXColor skFatalBg = {128, 0, 0, 0};

// The full register dump and stack walk come with the engine's bounded print; until then the screen
// names the exception.
void MyErrorHandler(OSError error, OSContext*, u32, u32)
{
	char acBuffer[2048];
	std::snprintf(acBuffer, sizeof(acBuffer), "Exception %d\n", error);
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
