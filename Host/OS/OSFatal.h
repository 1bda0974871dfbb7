#pragma once
// The fatal screen: text in the foreground colour on the background colour, for errors nothing can
// recover from. Here the text goes to standard error (and to the window when there is one), then the
// program exits with HOST_EXIT_FATAL. It never returns.
#include "Host/GX/GXStruct.h"
#include "Host/OS/OSTypes.h"

[[noreturn]] void OSFatal(GXColor xForeground, GXColor xBackground, const char* szMessage);
