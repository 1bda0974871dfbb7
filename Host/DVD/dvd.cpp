#include "Host/DVD/dvd.h"

namespace
{
bool s_bInitialised = false;
}

void DVDInit() { s_bInitialised = true; }
bool Host_DVDIsInitialised() { return s_bInitialised; }
