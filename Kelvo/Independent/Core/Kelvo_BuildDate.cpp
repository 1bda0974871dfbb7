// A file of its own: the date and time are those of this file's compilation.
#include "Kelvo/Independent/Core/Kelvo_BuildDate.h"

const char* Kelvo_GetBuildDateAndTime() { return __DATE__ " " __TIME__; }
