#pragma once
// PNG files (ours), through libpng: 8-bit RGB, no interlacing, no time stamp, so the same pixels
// always give the same bytes.
#include "Host/OS/Host_Types.h"

// Writes packed RGB pixels. Null when the file was written, else why not (the caller reports it).
const char* Host_PNGWriteRGB(const char* szPath, const u8* pucRGB, u32 uWidth, u32 uHeight);
