#pragma once
// PNG files (ours), through libpng: 8-bit RGB, no interlacing, no time stamp, so the same pixels
// always give the same bytes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// Writes packed RGB pixels; on failure reports why (OSReport) and returns false.
bool Host_PNGWriteRGB(const char* szPath, const u8* pucRGB, u32 uWidth, u32 uHeight);
