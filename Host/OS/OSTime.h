#pragma once
// Time: the console counts ticks of its timer at a quarter of the bus clock. OSGetTime is the 64-bit
// count since start-up, OSGetTick its low 32 bits (wrapping).
//
// Two sources (Host_Time.h chooses): the host's monotonic clock (realtime), or virtual time, which
// only moves when the host layer advances it by one 60 Hz frame (deterministic headless runs).
#include "Host/OS/OSTypes.h"

constexpr u32 OS_BUS_CLOCK = 243000000u;
constexpr u32 OS_TIMER_CLOCK = OS_BUS_CLOCK / 4; // 60,750,000 ticks per second

constexpr s64 OSSecondsToTicks(s64 iSeconds) { return iSeconds * OS_TIMER_CLOCK; }
constexpr s64 OSMillisecondsToTicks(s64 iMs) { return iMs * (OS_TIMER_CLOCK / 1000); }
constexpr s64 OSTicksToMilliseconds(s64 iTicks) { return iTicks / (OS_TIMER_CLOCK / 1000); }

OSTime OSGetTime();
OSTick OSGetTick();
