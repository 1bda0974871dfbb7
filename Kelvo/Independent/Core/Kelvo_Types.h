#pragma once
// The engine's fixed-width integer and float names (u8 ... s64, f32, f64) are the host's base types,
// as on the console, where they come with its libraries: this is the one place the engine takes them.
#include "Host/OS/Host_Types.h"
