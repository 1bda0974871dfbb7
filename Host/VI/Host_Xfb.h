#pragma once
// The display frame buffer's pixel layout (ours): the console's YUV 4:2:2, two bytes a pixel, each
// pair of pixels stored as Y0 U Y1 V. The graphics library's display copy writes it and the video
// interface reads it back to RGB for the video sink.
//
// Conversion (ITU-R BT.601, studio range, integer arithmetic with arithmetic right shifts):
//   Y = ((66 R + 129 G + 25 B + 128) >> 8) + 16
//   U = ((-38 R - 74 G + 112 B + 128) >> 8) + 128
//   V = ((112 R - 94 G - 18 B + 128) >> 8) + 128
// A pair's U and V are the two pixels' values averaged, rounding halves up. Back to RGB, with
// C = Y - 16, D = U - 128, E = V - 128, each result clamped to 0..255:
//   R = (298 C + 409 E + 128) >> 8
//   G = (298 C - 100 D - 208 E + 128) >> 8
//   B = (298 C + 516 D + 128) >> 8
#include "Host/OS/Host_Types.h"

inline u8 Host_XfbY(s32 r, s32 g, s32 b) { return static_cast<u8>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
inline u8 Host_XfbU(s32 r, s32 g, s32 b) { return static_cast<u8>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128); }
inline u8 Host_XfbV(s32 r, s32 g, s32 b) { return static_cast<u8>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128); }

// One pixel pair (ARGB in) as its four bytes Y0 U Y1 V.
inline void Host_XfbEncodePair(u32 uARGB0, u32 uARGB1, u8* pucOut)
{
	const s32 r0 = (uARGB0 >> 16) & 255, g0 = (uARGB0 >> 8) & 255, b0 = uARGB0 & 255;
	const s32 r1 = (uARGB1 >> 16) & 255, g1 = (uARGB1 >> 8) & 255, b1 = uARGB1 & 255;
	pucOut[0] = Host_XfbY(r0, g0, b0);
	pucOut[1] = static_cast<u8>((Host_XfbU(r0, g0, b0) + Host_XfbU(r1, g1, b1) + 1) >> 1);
	pucOut[2] = Host_XfbY(r1, g1, b1);
	pucOut[3] = static_cast<u8>((Host_XfbV(r0, g0, b0) + Host_XfbV(r1, g1, b1) + 1) >> 1);
}
// One pixel back to RGB (three bytes out).
void Host_XfbDecodePixel(u8 ucY, u8 ucU, u8 ucV, u8* pucRGB);
// A whole buffer of uWidth x uHeight pixels (uWidth even) to packed RGB.
void Host_XfbToRGB(const u8* pucXfb, u32 uWidth, u32 uHeight, u8* pucRGB);
