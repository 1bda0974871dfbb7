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

// The whole-buffer conversion runs on every shown frame in a window, so it reads each product from a
// table and clamps through one (the same integer arithmetic as Host_XfbDecodePixel, tested equal for
// every Y, U and V).
namespace
{
struct XfbTables
{
	s32 m_aiY[256], m_aiRV[256], m_aiGU[256], m_aiGV[256], m_aiBU[256];
	u8 m_aucClamp[1024]; // a shifted sum s at m_aucClamp[s + kiClampOffset]
};
constexpr s32 kiClampOffset = 320; // sums shifted right by 8 lie in -277 to 534

constexpr XfbTables MakeTables()
{
	XfbTables x{};
	for (s32 i = 0; i < 256; ++i)
	{
		x.m_aiY[i] = 298 * (i - 16) + 128;
		x.m_aiRV[i] = 409 * (i - 128);
		x.m_aiGU[i] = -100 * (i - 128);
		x.m_aiGV[i] = -208 * (i - 128);
		x.m_aiBU[i] = 516 * (i - 128);
	}
	for (s32 i = 0; i < 1024; ++i)
		x.m_aucClamp[i] = u8(i < kiClampOffset ? 0 : (i - kiClampOffset > 255 ? 255 : i - kiClampOffset));
	return x;
}
constexpr XfbTables kxTables = MakeTables();

inline u8 Clamped(s32 iSum) { return kxTables.m_aucClamp[(iSum >> 8) + kiClampOffset]; }
} // namespace

void Host_XfbToRGB(const u8* pucXfb, u32 uWidth, u32 uHeight, u8* pucRGB)
{
	const XfbTables& rx = kxTables;
	for (u32 y = 0; y < uHeight; ++y)
	{
		const u8* puc = pucXfb + static_cast<size_t>(y) * uWidth * 2;
		u8* pucOut = pucRGB + static_cast<size_t>(y) * uWidth * 3;
		for (u32 x = 0; x + 1 < uWidth; x += 2, puc += 4, pucOut += 6)
		{
			const s32 iY0 = rx.m_aiY[puc[0]], iY1 = rx.m_aiY[puc[2]];
			const s32 iR = rx.m_aiRV[puc[3]], iG = rx.m_aiGU[puc[1]] + rx.m_aiGV[puc[3]], iB = rx.m_aiBU[puc[1]];
			pucOut[0] = Clamped(iY0 + iR);
			pucOut[1] = Clamped(iY0 + iG);
			pucOut[2] = Clamped(iY0 + iB);
			pucOut[3] = Clamped(iY1 + iR);
			pucOut[4] = Clamped(iY1 + iG);
			pucOut[5] = Clamped(iY1 + iB);
		}
	}
}
