#pragma once
// Basic types of the operating-system library.
#include "Host/OS/Host_Types.h"

typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

typedef s64 OSTime; // ticks since start, 64-bit
typedef u32 OSTick; // ticks, 32-bit, wrapping
typedef s32 OSPriority;
