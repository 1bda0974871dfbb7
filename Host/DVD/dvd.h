#pragma once
// The disc library: a folder on the host is the disc (Host_GetDiscRoot).
#include "Host/OS/OSTypes.h"

// Prepares the disc layer; called once by the engine's platform start-up.
void DVDInit();
// Ours: whether DVDInit has run.
bool Host_DVDIsInitialised();
