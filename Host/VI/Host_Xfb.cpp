#include "Host/VI/Host_Xfb.h"

namespace
{
u8 Clamp255(s32 i) { return static_cast<u8>(i < 0 ? 0 : (i > 255 ? 255 : i)); }
s32 Channel(u32 uARGB, u32 uShift) { return static_cast<s32>((uARGB >> uShift) & 255); }
} // namespace

void Host_XfbEncodePair(u32 uARGB0, u32 uARGB1, u8* pucOut)
{
	const s32 r0 = Channel(uARGB0, 16), g0 = Channel(uARGB0, 8), b0 = Channel(uARGB0, 0);
	const s32 r1 = Channel(uARGB1, 16), g1 = Channel(uARGB1, 8), b1 = Channel(uARGB1, 0);
	pucOut[0] = Host_XfbY(r0, g0, b0);
	pucOut[1] = static_cast<u8>((Host_XfbU(r0, g0, b0) + Host_XfbU(r1, g1, b1) + 1) >> 1);
	pucOut[2] = Host_XfbY(r1, g1, b1);
	pucOut[3] = static_cast<u8>((Host_XfbV(r0, g0, b0) + Host_XfbV(r1, g1, b1) + 1) >> 1);
}

void Host_XfbDecodePixel(u8 ucY, u8 ucU, u8 ucV, u8* pucRGB)
{
	const s32 c = ucY - 16, d = ucU - 128, e = ucV - 128;
	pucRGB[0] = Clamp255((298 * c + 409 * e + 128) >> 8);
	pucRGB[1] = Clamp255((298 * c - 100 * d - 208 * e + 128) >> 8);
	pucRGB[2] = Clamp255((298 * c + 516 * d + 128) >> 8);
}

void Host_XfbToRGB(const u8* pucXfb, u32 uWidth, u32 uHeight, u8* pucRGB)
{
	for (u32 y = 0; y < uHeight; ++y)
	{
		for (u32 x = 0; x + 1 < uWidth; x += 2)
		{
			const u8* puc = pucXfb + (static_cast<size_t>(y) * uWidth + x) * 2;
			u8* pucOut = pucRGB + (static_cast<size_t>(y) * uWidth + x) * 3;
			Host_XfbDecodePixel(puc[0], puc[1], puc[3], pucOut);
			Host_XfbDecodePixel(puc[2], puc[1], puc[3], pucOut + 3);
		}
	}
}
