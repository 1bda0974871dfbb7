#pragma once
// Colour helpers of the software graphics processor (ours): n-bit channels widened to 8 bits by
// repeating their top bits (so that the largest value becomes 255), and the ARGB word the pipeline
// passes colours in.
#include "Host/OS/Host_Types.h"

inline u32 Host_GXExpand3(u32 u) { return (u << 5) | (u << 2) | (u >> 1); }
inline u32 Host_GXExpand4(u32 u) { return u * 17; }
inline u32 Host_GXExpand5(u32 u) { return (u << 3) | (u >> 2); }
inline u32 Host_GXExpand6(u32 u) { return (u << 2) | (u >> 4); }

inline u32 Host_GXARGB(u32 a, u32 r, u32 g, u32 b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// One channel of an ARGB word: 0 red, 1 green, 2 blue, 3 alpha (the order of GXTevColorChan).
inline u32 Host_GXChannel(u32 uARGB, u32 uChannel)
{
	return (uARGB >> (uChannel == 3 ? 24 : 16 - 8 * uChannel)) & 255;
}

// x / 255 rounded down in shifts and adds (so that span loops vectorise it), for every x up to
// 2 x 255 x 255 + 128: two 8-bit products summed, with a rounding term.
constexpr u32 HOST_GX_DIV255_MAX = 2 * 255 * 255 + 128;
inline u32 Host_GXDiv255(u32 x)
{
	const u32 y = x + 1;
	return (y + (y >> 8) + (y >> 16)) >> 8;
}
