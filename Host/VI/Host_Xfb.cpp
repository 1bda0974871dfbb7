#include "Host/VI/Host_Xfb.h"

namespace
{
u8 Clamp255(s32 i) { return static_cast<u8>(i < 0 ? 0 : (i > 255 ? 255 : i)); }
} // namespace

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
