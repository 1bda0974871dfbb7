#pragma once
// The load log: files that failed to load and outside data that the loaders refused.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

inline constexpr const char* FILELOADING_LOGFILE = "logfiles\\loads.txt";

// One line in the load log (and on the debugger output): "<source>: <what> at offset <offset>\n".
void Kelvo_LogLoadFault(const char* szSource, u32 uOffset, const char* szFormat, ...) __attribute__((format(printf, 3, 4)));
// The same about the chunk being read from an open file: its name and the handle's position.
void Kelvo_LogChunkFault(int iFileHandle, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
