#include "Host/GX/Host_GXLeftOut.h"

#include <algorithm>

#include "Host/OS/OS.h"

namespace
{
constexpr u32 MAX_RANGES = 32;

struct Range
{
	const u8* m_pucStart = nullptr;
	const u8* m_pucEnd = nullptr;
};

struct LeftOut
{
	Host_GXDrawFilter m_pfnFilter = nullptr;
	// The box of the frame buffer that may hold missing pixels; empty when m_iLeft >= m_iRight.
	s32 m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
	// Bytes that copies of missing pixels wrote.
	Range m_axRanges[MAX_RANGES];
	u32 m_uRanges = 0;
};

// Initialised before any code runs: the command line sets the filter from an initialiser that runs
// before the others (Host/OS/Host_CommandLine.cpp), which a dynamic initialisation of this object
// would undo.
constinit LeftOut s_xLeftOut;

bool BoxEmpty() { return s_xLeftOut.m_iLeft >= s_xLeftOut.m_iRight || s_xLeftOut.m_iTop >= s_xLeftOut.m_iBottom; }

bool MeetsBox(s32 iLeft, s32 iTop, s32 iRight, s32 iBottom)
{
	const LeftOut& rx = s_xLeftOut;
	return !BoxEmpty() && iLeft < rx.m_iRight && rx.m_iLeft < iRight && iTop < rx.m_iBottom && rx.m_iTop < iBottom;
}

void Grow(s32 iLeft, s32 iTop, s32 iRight, s32 iBottom)
{
	LeftOut& rx = s_xLeftOut;
	if (iLeft >= iRight || iTop >= iBottom)
		return;
	if (BoxEmpty())
	{
		rx.m_iLeft = iLeft, rx.m_iTop = iTop, rx.m_iRight = iRight, rx.m_iBottom = iBottom;
		return;
	}
	rx.m_iLeft = std::min(rx.m_iLeft, iLeft);
	rx.m_iTop = std::min(rx.m_iTop, iTop);
	rx.m_iRight = std::max(rx.m_iRight, iRight);
	rx.m_iBottom = std::max(rx.m_iBottom, iBottom);
}

void MarkBytes(const u8* pucStart, const u8* pucEnd)
{
	LeftOut& rx = s_xLeftOut;
	for (u32 i = 0; i < rx.m_uRanges; ++i)
		if (pucStart <= rx.m_axRanges[i].m_pucEnd && rx.m_axRanges[i].m_pucStart <= pucEnd)
		{
			rx.m_axRanges[i].m_pucStart = std::min(rx.m_axRanges[i].m_pucStart, pucStart);
			rx.m_axRanges[i].m_pucEnd = std::max(rx.m_axRanges[i].m_pucEnd, pucEnd);
			return;
		}
	if (rx.m_uRanges == MAX_RANGES)
		OSPanic(__FILE__, __LINE__, "GX: more than %u buffers hold copies of pixels of draws left out\n", MAX_RANGES);
	rx.m_axRanges[rx.m_uRanges++] = Range{pucStart, pucEnd};
}

// A copy of drawn pixels wrote the bytes: ranges it covers hold none of the missing pixels any more
// (one it covers in part still may).
void UnmarkBytes(const u8* pucStart, const u8* pucEnd)
{
	LeftOut& rx = s_xLeftOut;
	for (u32 i = 0; i < rx.m_uRanges;)
		if (pucStart <= rx.m_axRanges[i].m_pucStart && rx.m_axRanges[i].m_pucEnd <= pucEnd)
			rx.m_axRanges[i] = rx.m_axRanges[--rx.m_uRanges];
		else
			++i;
}

bool MapUsed(u32 uMap) { return (uMap & 0xFF) < HOST_GX_NUM_TEXMAPS; }

// The textures the draw's stages sample.
void CheckTextures()
{
	const Host_GXTevRegs& rxTev = g_xHostGX.m_xTev;
	const GXTexObj* axMap = g_xHostGX.m_xTex.m_axMap;
	auto Check = [&](u32 uMap) {
		if (MapUsed(uMap) && Host_GXHoldsLeftOut(axMap[uMap & 0xFF].m_pucImage))
			OSPanic(__FILE__, __LINE__, "GX: a drawn draw samples a copy of pixels of draws left out (texture map %u)\n",
					uMap & 0xFF);
	};
	for (u32 s = 0; s < rxTev.m_ucNumStages && s < GX_MAX_TEVSTAGE; ++s)
		Check(rxTev.m_axOrder[s].m_usTexMap);
	for (u32 s = 0; s < rxTev.m_ucNumIndStages && s < GX_MAX_INDTEXSTAGE; ++s)
		Check(rxTev.m_axIndOrder[s].m_ucTexMap);
}
} // namespace

Host_GXDrawFilter Host_GXSetDrawFilter(Host_GXDrawFilter pfnFilter)
{
	const Host_GXDrawFilter pfnOld = s_xLeftOut.m_pfnFilter;
	s_xLeftOut.m_pfnFilter = pfnFilter;
	return pfnOld;
}

bool Host_GXHoldsLeftOut(const void* p)
{
	const u8* puc = static_cast<const u8*>(p);
	const LeftOut& rx = s_xLeftOut;
	for (u32 i = 0; i < rx.m_uRanges; ++i)
		if (rx.m_axRanges[i].m_pucStart <= puc && puc < rx.m_axRanges[i].m_pucEnd)
			return true;
	return false;
}

bool Host_GXLeftOutFilterDraws() { return !s_xLeftOut.m_pfnFilter || s_xLeftOut.m_pfnFilter(); }

bool Host_GXLeftOutDraw(s32 iLeft, s32 iTop, s32 iRight, s32 iBottom)
{
	if (!Host_GXLeftOutFilterDraws())
	{
		Grow(iLeft, iTop, iRight, iBottom);
		return false;
	}
	if (MeetsBox(iLeft, iTop, iRight, iBottom))
		OSPanic(__FILE__, __LINE__, "GX: a drawn draw meets pixels of draws left out (box %d, %d to %d, %d)\n",
				s_xLeftOut.m_iLeft, s_xLeftOut.m_iTop, s_xLeftOut.m_iRight, s_xLeftOut.m_iBottom);
	if (s_xLeftOut.m_uRanges)
		CheckTextures();
	return true;
}

void Host_GXLeftOutCopy(const Host_GXCopyRect& rxSource, const void* pDest, u32 uBytes, bool bClear)
{
	const s32 iRight = rxSource.m_iLeft + rxSource.m_iWidth, iBottom = rxSource.m_iTop + rxSource.m_iHeight;
	if (pDest && uBytes)
	{
		const u8* puc = static_cast<const u8*>(pDest);
		if (MeetsBox(rxSource.m_iLeft, rxSource.m_iTop, iRight, iBottom))
			MarkBytes(puc, puc + uBytes);
		else if (s_xLeftOut.m_uRanges)
			UnmarkBytes(puc, puc + uBytes);
	}
	LeftOut& rx = s_xLeftOut;
	if (bClear && rxSource.m_iLeft <= rx.m_iLeft && rxSource.m_iTop <= rx.m_iTop && rx.m_iRight <= iRight && rx.m_iBottom <= iBottom)
		rx.m_iLeft = rx.m_iTop = rx.m_iRight = rx.m_iBottom = 0;
}

bool Host_GXLeftOutCopyReadsMissing(const Host_GXCopyRect& rxSource)
{
	return MeetsBox(rxSource.m_iLeft, rxSource.m_iTop, rxSource.m_iLeft + rxSource.m_iWidth, rxSource.m_iTop + rxSource.m_iHeight);
}

void Host_GXLeftOutPeek(u32 uX, u32 uY)
{
	if (MeetsBox(s32(uX), s32(uY), s32(uX) + 1, s32(uY) + 1))
		OSPanic(__FILE__, __LINE__, "GX: a peek at (%u, %u) meets pixels of draws left out\n", uX, uY);
}

void Host_GXLeftOutReset()
{
	LeftOut& rx = s_xLeftOut;
	rx.m_iLeft = rx.m_iTop = rx.m_iRight = rx.m_iBottom = 0;
	rx.m_uRanges = 0;
}
