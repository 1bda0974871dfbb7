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

// The fast path over a flat span: depth from its row (Host_GXDepthAt), one colour.
template <u32 ZTEST, bool NARROW>
HOST_GX_SPAN_LOOP inline void Host_GXFlatSpanLoop(const Host_GXFlatSpan& rxSpan, u32* __restrict puZBuffer, u32* __restrict puBuffer)
{
	const s32 iCount = rxSpan.m_iCount;
	const u32 uColour = rxSpan.m_uColour | 0xFF000000u;
	const Host_GXDepthRow xRow = Host_GXDepthRowOf(rxSpan.m_iZ, rxSpan.m_iDz);
	for (s32 i = 0; i < iCount; ++i)
	{
		const s32 iZ = static_cast<s32>(Host_GXDepthAt<NARROW>(xRow, i));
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
	Host_GXDepthRowOf(rxSpan.m_iZ, rxSpan.m_iDz).m_bNarrow ? Host_GXFlatSpanLoop<ZTEST, true>(rxSpan, puZBuffer, puBuffer)
															: Host_GXFlatSpanLoop<ZTEST, false>(rxSpan, puZBuffer, puBuffer);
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
