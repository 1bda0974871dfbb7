#pragma once
// Flat spans (ours): the spans of a primitive whose colour channel is one colour everywhere, on a
// pixel path that only passes that channel on (opaque, 24-bit colour, the alpha compare always
// passing, depth tested less or less-or-equal with update, or not at all). The rasteriser writes
// them into the frame buffer itself, with no per-pixel arrays and no call per span: each span's
// depths come from the rasteriser's fixed-point row as Host_GXSpanDepth rounds them.
#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXSpan.h"

constexpr u32 HOST_GX_FLAT_Z_OFF = 0, HOST_GX_FLAT_Z_LESS = 1, HOST_GX_FLAT_Z_LEQUAL = 2;

// A span of one colour: its first pixel's depth with 16 fraction bits, and its step per pixel.
struct Host_GXFlatSpan
{
	s32 m_iX, m_iY, m_iCount;
	s64 m_iZ, m_iDz;
	u32 m_uColour; // ARGB
};

// The fast path over a flat span: depth from its row (as the rasteriser rounds it), one colour. The
// row V + i dV splits into whole depths and their fractions, V = 2^16 A + a and dV = 2^16 B + b, so
// that pixel i's depth is A + i B + ((a + i b) >> 16) in 32-bit arithmetic wherever that cannot
// overflow (spans far steeper than any depth range take the 64-bit row).
template <u32 ZTEST, bool NARROW>
HOST_GX_SPAN_LOOP inline void Host_GXFlatSpanLoop(const Host_GXFlatSpan& rxSpan, u32* __restrict puZBuffer, u32* __restrict puBuffer)
{
	const s32 iCount = rxSpan.m_iCount;
	const u32 uColour = rxSpan.m_uColour | 0xFF000000u;
	const s64 iV = rxSpan.m_iZ + 32768, iDv = rxSpan.m_iDz;
	const s32 iA = static_cast<s32>(iV >> 16), iB = static_cast<s32>(iDv >> 16);
	const s32 a = static_cast<s32>(iV & 0xFFFF), b = static_cast<s32>(iDv & 0xFFFF);
	for (s32 i = 0; i < iCount; ++i)
	{
		s32 iZ;
		if constexpr (NARROW)
			iZ = iA + i * iB + ((a + i * b) >> 16);
		else
		{
			const s64 iWide = (iV + i * iDv) >> 16;
			iZ = static_cast<s32>(iWide < -1 ? -1 : (iWide > HOST_GX_Z_MAX ? HOST_GX_Z_MAX + 1 : iWide));
		}
		iZ = iZ < 0 ? 0 : (iZ > s32(HOST_GX_Z_MAX) ? s32(HOST_GX_Z_MAX) : iZ);
		const s32 iBuffer = static_cast<s32>(puZBuffer[i]);
		const bool bPass = ZTEST == HOST_GX_FLAT_Z_OFF || (ZTEST == HOST_GX_FLAT_Z_LESS ? iZ < iBuffer : iZ <= iBuffer);
		const u32 uMask = 0u - static_cast<u32>(bPass);
		if constexpr (ZTEST != HOST_GX_FLAT_Z_OFF)
			puZBuffer[i] = (u32(iZ) & uMask) | (puZBuffer[i] & ~uMask);
		puBuffer[i] = (uColour & uMask) | (puBuffer[i] & ~uMask);
	}
}

template <u32 ZTEST> inline void Host_GXFlatSpanTest(const Host_GXFlatSpan& rxSpan, u32* puZBuffer, u32* puBuffer)
{
	const s64 iA = (rxSpan.m_iZ + 32768) >> 16, iB = rxSpan.m_iDz >> 16;
	const bool bNarrow = iA > -(s64(1) << 30) && iA < (s64(1) << 30) && iB > -(s64(1) << 20) && iB < (s64(1) << 20);
	bNarrow ? Host_GXFlatSpanLoop<ZTEST, true>(rxSpan, puZBuffer, puBuffer) : Host_GXFlatSpanLoop<ZTEST, false>(rxSpan, puZBuffer, puBuffer);
}

// Writes a flat span with the depth test uZTest (HOST_GX_FLAT_Z_*).
inline void Host_GXWriteFlatSpan(const Host_GXFlatSpan& rxSpan, u32 uZTest)
{
	u32* puZBuffer = &g_xHostGXEfb.m_aauZ[rxSpan.m_iY][rxSpan.m_iX];
	u32* puBuffer = &g_xHostGXEfb.m_aauColour[rxSpan.m_iY][rxSpan.m_iX];
	if (uZTest == HOST_GX_FLAT_Z_OFF)
		Host_GXFlatSpanTest<HOST_GX_FLAT_Z_OFF>(rxSpan, puZBuffer, puBuffer);
	else if (uZTest == HOST_GX_FLAT_Z_LESS)
		Host_GXFlatSpanTest<HOST_GX_FLAT_Z_LESS>(rxSpan, puZBuffer, puBuffer);
	else
		Host_GXFlatSpanTest<HOST_GX_FLAT_Z_LEQUAL>(rxSpan, puZBuffer, puBuffer);
}
