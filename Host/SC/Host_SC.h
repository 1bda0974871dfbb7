#pragma once
// Our own controls of the system settings (tests).
#include "Host/OS/Host_Types.h"

void Host_SCSetProgressiveMode(u8 ucMode);
// Any code, also one that no language has.
void Host_SCSetLanguage(u8 ucLanguage);
