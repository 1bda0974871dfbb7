#include "Host/GX/GXFrameBuf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXLeftOut.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXTexCopy.h"
#include "Host/OS/Host_MemoryWrites.h"
#include "Host/VI/Host_Xfb.h"
#include "Host/VI/vi.h"

namespace
{
Host_GXCopyRegs& Regs() { return g_xHostGX.m_xCopy; }

u8 s_aaucGamma[3][256];
bool s_bGammaBuilt = false;

void BuildGamma()
{
	static const f64 s_adGamma[3] = {1.0, 1.7, 2.2};
	for (u32 g = 0; g < 3; ++g)
		for (u32 c = 0; c < 256; ++c)
			s_aaucGamma[g][c] = static_cast<u8>(std::floor(255.0 * std::pow(c / 255.0, 1.0 / s_adGamma[g]) + 0.5));
	s_bGammaBuilt = true;
}

u32 StepFromScale(f32 fYScale)
{
	const f32 fStep = fYScale > 0.0f ? 256.0f / fYScale : 256.0f;
	return static_cast<u32>(std::clamp(std::floor(fStep + 0.5f), 1.0f, 256.0f));
}

u32 LinesFor(u32 uSrcHeight, u32 uStep) { return uSrcHeight == 0 ? 0 : ((uSrcHeight - 1) * 256) / uStep + 1; }

// The pixel pairs of one display line.
HOST_GX_SPAN_LOOP void EncodePairs(const u32* __restrict puLine, s32 iPairs, u8* __restrict pucOut)
{
	for (s32 p = 0; p < iPairs; ++p)
		Host_XfbEncodePair(puLine[2 * p], puLine[2 * p + 1], pucOut + 4 * p);
}

// The clear's colour and depth, as the frame buffer's format stores them.
struct ClearValues
{
	u32 m_uColour, m_uZ;
};

ClearValues ClearValuesNow()
{
	const Host_GXCopyRegs& rxRegs = Regs();
	const GXColor& rxC = rxRegs.m_xClearColour;
	const u32 uFmt = g_xHostGX.m_xPixel.m_ucPixelFmt;
	const u32 uARGB = (u32(rxC.a) << 24) | (u32(rxC.r) << 16) | (u32(rxC.g) << 8) | rxC.b;
	// no dither: the same everywhere
	return ClearValues{Host_GXEncodeColour(uARGB, uFmt, false, 0, 0), Host_GXEncodeZ(rxRegs.m_uClearZ & HOST_GX_Z_MAX, uFmt)};
}

// The first row is filled value by value, every other row copied from it whole (a copy of a row is
// several times faster than filling it, and the sanitizer build checks it as one range).
void ClearRows(const Host_GXCopyRect& rxRect, const ClearValues& rxValues, s32 iFrom, s32 iTo)
{
	if (iFrom >= iTo || rxRect.m_iWidth <= 0)
		return;
	u32* puColour = &g_xHostGXEfb.m_aauColour[iFrom][rxRect.m_iLeft];
	u32* puZ = &g_xHostGXEfb.m_aauZ[iFrom][rxRect.m_iLeft];
	std::fill_n(puColour, rxRect.m_iWidth, rxValues.m_uColour);
	std::fill_n(puZ, rxRect.m_iWidth, rxValues.m_uZ);
	const size_t uRowBytes = static_cast<size_t>(rxRect.m_iWidth) * sizeof(u32);
	for (s32 y = iFrom + 1; y < iTo; ++y)
	{
		std::memcpy(&g_xHostGXEfb.m_aauColour[y][rxRect.m_iLeft], puColour, uRowBytes);
		std::memcpy(&g_xHostGXEfb.m_aauZ[y][rxRect.m_iLeft], puZ, uRowBytes);
	}
}

void ClearRect(const Host_GXCopyRect& rxRect) { ClearRows(rxRect, ClearValuesNow(), rxRect.m_iTop, rxRect.m_iTop + rxRect.m_iHeight); }

// The frame buffer is larger than the core's cache: a copy that clears asks for the depth of the row
// some rows ahead to be written while it reads and encodes this one (the colour of each row is in
// the cache when the row is cleared, having just been read; asking for it ahead gained nothing).
constexpr s32 PREFETCH_ROWS = 4;

void PrefetchDepthRow(const Host_GXCopyRect& rxRect, s32 iRow)
{
	if (iRow < rxRect.m_iTop + rxRect.m_iHeight)
		for (s32 x = 0; x < rxRect.m_iWidth; x += 16)
			__builtin_prefetch(&g_xHostGXEfb.m_aauZ[iRow][rxRect.m_iLeft + x], 1);
}

// Writes the display lines of the source rectangle rxRect, iWidth columns of it; an odd last pixel
// pairs with itself and only its own two bytes are written, so that nothing lands beyond the copy
// width. With bClear the rectangle's rows are cleared as the copy leaves them behind (a row once no
// later line reads it, the filter's row above included), while they are still in the cache, and the
// rows no line reads after the last line.
void CopyLines(const Host_GXCopyRegs& rxRegs, u8* pucDest, const Host_GXCopyRect& rxRect, s32 iWidth, bool bClear)
{
	const s32 iTop = rxRect.m_iTop, iHeight = rxRect.m_iHeight;
	const u32 uLines = std::min(LinesFor(static_cast<u32>(iHeight), rxRegs.m_uYStep), rxRegs.m_uDstHeight);
	const ClearValues xClear = bClear ? ClearValuesNow() : ClearValues{};
	s32 iCleared = iTop; // the rows above this one are cleared
	u32 auLine[HOST_GX_EFB_WIDTH];
	for (u32 i = 0; i < uLines; ++i)
	{
		const s32 iLine = iTop + static_cast<s32>((i * rxRegs.m_uYStep) >> 8);
		const u32* puLine = Host_GXCopyLine(rxRegs, iLine, rxRect.m_iLeft, iWidth, iTop, iTop + iHeight - 1, true, auLine);
		u8* pucLine = pucDest + static_cast<size_t>(i) * rxRegs.m_uDstWidth * 2;
		EncodePairs(puLine, iWidth / 2, pucLine);
		if (iWidth & 1)
		{
			u8 aucPair[4];
			Host_XfbEncodePair(puLine[iWidth - 1], puLine[iWidth - 1], aucPair);
			std::memcpy(pucLine + (iWidth - 1) * 2, aucPair, 2);
		}
		if (bClear && i + 1 < uLines)
		{
			PrefetchDepthRow(rxRect, iLine + PREFETCH_ROWS);
			const s32 iNextRead = iTop + static_cast<s32>(((i + 1) * rxRegs.m_uYStep) >> 8) - 1;
			ClearRows(rxRect, xClear, iCleared, iNextRead);
			iCleared = std::max(iCleared, iNextRead);
		}
	}
	if (bClear)
		ClearRows(rxRect, xClear, iCleared, iTop + iHeight);
}

// The source rectangle of a copy, within the frame buffer.
Host_GXCopyRect SourceRect(const Host_GXCopyRect& rxSource)
{
	Host_GXCopyRect xRect;
	xRect.m_iLeft = std::clamp(rxSource.m_iLeft, 0, HOST_GX_EFB_WIDTH);
	xRect.m_iTop = std::clamp(rxSource.m_iTop, 0, HOST_GX_EFB_HEIGHT);
	xRect.m_iWidth = std::clamp(rxSource.m_iWidth, 0, HOST_GX_EFB_WIDTH - xRect.m_iLeft);
	xRect.m_iHeight = std::clamp(rxSource.m_iHeight, 0, HOST_GX_EFB_HEIGHT - xRect.m_iTop);
	return xRect;
}
} // namespace

const u32* Host_GXCopyLine(const Host_GXCopyRegs& rxRegs, s32 iLine, s32 iLeft, s32 iWidth, s32 iTop, s32 iBottom, bool bGamma,
						   u32* puOut)
{
	const u32* apuRows[3];
	for (s32 k = 0; k < 3; ++k)
		apuRows[k] = &g_xHostGXEfb.m_aauColour[std::clamp(iLine + k - 1, iTop, iBottom)][iLeft];
	const u8* pucFilter = rxRegs.m_aucVFilter;
	const u32 auWeight[3] = {rxRegs.m_ucVFilterOn ? u32(pucFilter[0] + pucFilter[1]) : 0u,
							 rxRegs.m_ucVFilterOn ? u32(pucFilter[2] + pucFilter[3] + pucFilter[4]) : 64u,
							 rxRegs.m_ucVFilterOn ? u32(pucFilter[5] + pucFilter[6]) : 0u};
	if (!s_bGammaBuilt)
		BuildGamma();
	const u8* pucGamma = s_aaucGamma[bGamma && rxRegs.m_ucGamma < 3 ? rxRegs.m_ucGamma : 0];
	if (auWeight[0] == 0 && auWeight[1] == 64 && auWeight[2] == 0 && pucGamma == s_aaucGamma[GX_GM_1_0])
		return apuRows[1];
	for (s32 x = 0; x < iWidth; ++x)
	{
		u32 uOut = 0xFF000000u;
		for (u32 uShift = 0; uShift < 24; uShift += 8)
		{
			u32 uSum = 32;
			for (s32 k = 0; k < 3; ++k)
				uSum += auWeight[k] * ((apuRows[k][x] >> uShift) & 255);
			uOut |= u32(pucGamma[std::min(uSum >> 6, 255u)]) << uShift;
		}
		puOut[x] = uOut;
	}
	return puOut;
}

GXRenderModeObj GXNtsc480IntDf = {VI_TVMODE_NTSC_INT, 640, 480, 480, 40, 0, 640, 480, VI_XFBMODE_DF, 0, 0,
								  {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}},
								  {0, 0, 0, 64, 0, 0, 0}};
GXRenderModeObj GXNtsc480Prog = {VI_TVMODE_NTSC_PROG, 640, 480, 480, 40, 0, 640, 480, VI_XFBMODE_SF, 0, 0,
								 {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}},
								 {0, 0, 0, 64, 0, 0, 0}};

void GXAdjustForOverscan(const GXRenderModeObj* pxIn, GXRenderModeObj* pxOut, u16 usHor, u16 usVer)
{
	*pxOut = *pxIn;
	const u16 usHorTotal = static_cast<u16>(std::min<u32>(2u * usHor, pxIn->fbWidth));
	const u16 usVerTotal = static_cast<u16>(std::min<u32>(2u * usVer, pxIn->efbHeight));
	pxOut->fbWidth = static_cast<u16>(pxIn->fbWidth - usHorTotal);
	pxOut->efbHeight = static_cast<u16>(pxIn->efbHeight - usVerTotal);
	pxOut->xfbHeight = static_cast<u16>(pxIn->xfbHeight - std::min<u32>(usVerTotal, pxIn->xfbHeight));
	pxOut->viXOrigin = static_cast<u16>(pxIn->viXOrigin + usHor);
	pxOut->viYOrigin = static_cast<u16>(pxIn->viYOrigin + usVer);
	pxOut->viWidth = static_cast<u16>(pxIn->viWidth - std::min<u32>(usHorTotal, pxIn->viWidth));
	pxOut->viHeight = static_cast<u16>(pxIn->viHeight - std::min<u32>(usVerTotal, pxIn->viHeight));
}

void GXSetDispCopySrc(u16 usLeft, u16 usTop, u16 usWidth, u16 usHeight)
{
	Regs().m_xDispSrc = Host_GXCopyRect{usLeft, usTop, usWidth, usHeight};
	Host_GXFifoWrite(10);
}

void GXSetDispCopyDst(u16 usWidth, u16 usHeight)
{
	Regs().m_uDstWidth = usWidth;
	Regs().m_uDstHeight = usHeight;
	Host_GXFifoWrite(5);
}

f32 GXGetYScaleFactor(u16 usEfbHeight, u16 usXfbHeight)
{
	return usEfbHeight == 0 ? 1.0f : static_cast<f32>(usXfbHeight) / static_cast<f32>(usEfbHeight);
}

u16 GXGetNumXfbLines(u16 usEfbHeight, f32 fYScale) { return static_cast<u16>(LinesFor(usEfbHeight, StepFromScale(fYScale))); }

u32 GXSetDispCopyYScale(f32 fYScale)
{
	Regs().m_uYStep = StepFromScale(fYScale);
	Host_GXFifoWrite(5);
	return LinesFor(static_cast<u32>(std::max(Regs().m_xDispSrc.m_iHeight, 0)), Regs().m_uYStep);
}

void GXSetCopyFilter(GXBool bAA, const u8 aaucSamplePattern[12][2], GXBool bVFilter, const u8 aucVFilter[7])
{
	Host_GXCopyRegs& rxRegs = Regs();
	rxRegs.m_ucAA = bAA;
	for (u32 i = 0; i < 12 && aaucSamplePattern; ++i)
		for (u32 j = 0; j < 2; ++j)
			rxRegs.m_aaucSamplePattern[i][j] = aaucSamplePattern[i][j];
	rxRegs.m_ucVFilterOn = bVFilter && aucVFilter;
	for (u32 i = 0; i < 7 && aucVFilter; ++i)
		rxRegs.m_aucVFilter[i] = aucVFilter[i];
	Host_GXFifoWrite(25);
}

void GXSetDispCopyGamma(GXGamma eGamma)
{
	Regs().m_ucGamma = static_cast<u8>(eGamma);
	Host_GXFifoWrite(5);
}

void GXSetCopyClear(GXColor xColour, u32 uZ)
{
	Regs().m_xClearColour = xColour;
	Regs().m_uClearZ = uZ & HOST_GX_Z_MAX;
	Host_GXFifoWrite(15);
}

void GXCopyDisp(void* pDest, GXBool bClear)
{
	Host_GXFifoWrite(10);
	const Host_GXCopyRegs& rxRegs = Regs();
	const Host_GXCopyRect xRect = SourceRect(rxRegs.m_xDispSrc);
	const s32 iCopyWidth = std::min(xRect.m_iWidth, static_cast<s32>(rxRegs.m_uDstWidth));
	if (pDest && iCopyWidth > 0 && xRect.m_iHeight > 0)
	{
		const u32 uLines = std::min(LinesFor(static_cast<u32>(xRect.m_iHeight), rxRegs.m_uYStep), rxRegs.m_uDstHeight);
		// A copy of pixels of draws left out marks every line it would write as holding them, which
		// nothing shows or reads until a copy of drawn pixels writes them again: the lines are not
		// encoded (most of a headless frame's time once its draws are left out), the clear is done.
		const bool bReadsMissing = Host_GXLeftOutCopyReadsMissing(xRect);
		if (!bReadsMissing)
			CopyLines(rxRegs, static_cast<u8*>(pDest), xRect, iCopyWidth, bClear);
		Host_GXLeftOutCopy(xRect, pDest, uLines * rxRegs.m_uDstWidth * 2, bClear);
		Host_MemoryWritten(pDest, uLines * rxRegs.m_uDstWidth * 2); // textures over the buffer see the copy
		if (bReadsMissing && bClear)
			ClearRect(xRect);
	}
	else
	{
		Host_GXLeftOutCopy(xRect, nullptr, 0, bClear);
		if (bClear)
			ClearRect(xRect);
	}
}

void GXSetTexCopySrc(u16 usLeft, u16 usTop, u16 usWidth, u16 usHeight)
{
	Regs().m_xTexSrc = Host_GXCopyRect{usLeft, usTop, usWidth, usHeight};
	Host_GXFifoWrite(10);
}

void GXSetTexCopyDst(u16 usWidth, u16 usHeight, GXTexFmt eFormat, GXBool bMipmap)
{
	Host_GXCopyRegs& rxRegs = Regs();
	rxRegs.m_uTexDstWidth = usWidth;
	rxRegs.m_uTexDstHeight = usHeight;
	rxRegs.m_ucTexFormat = static_cast<u8>(eFormat);
	rxRegs.m_ucTexMipmap = bMipmap ? 1 : 0;
	Host_GXFifoWrite(10);
}

void GXCopyTex(void* pDest, GXBool bClear)
{
	Host_GXFifoWrite(10);
	const Host_GXCopyRect xRect = SourceRect(Regs().m_xTexSrc);
	// As a display copy: a copy reading pixels of draws left out marks the whole texture as holding
	// them, which no drawn draw may sample until a copy of drawn pixels writes it again, so its texels
	// are not made (the copies of the passes a headless frame leaves out cost most of its time).
	u32 uBytes = 0;
	if (pDest)
		uBytes = Host_GXLeftOutCopyReadsMissing(xRect) ? Host_GXTexCopyBytes(Regs(), xRect)
													   : Host_GXTexCopyWrite(Regs(), xRect, static_cast<u8*>(pDest));
	Host_GXLeftOutCopy(xRect, pDest, uBytes, bClear);
	if (bClear)
		ClearRect(xRect);
}

void GXPeekARGB(u16 usX, u16 usY, u32* puColour)
{
	Host_GXLeftOutPeek(usX, usY);
	const bool bInside = usX < HOST_GX_EFB_WIDTH && usY < HOST_GX_EFB_HEIGHT;
	*puColour = bInside ? g_xHostGXEfb.m_aauColour[usY][usX] : 0;
}

void GXPeekZ(u16 usX, u16 usY, u32* puZ)
{
	Host_GXLeftOutPeek(usX, usY);
	const bool bInside = usX < HOST_GX_EFB_WIDTH && usY < HOST_GX_EFB_HEIGHT;
	*puZ = bInside ? g_xHostGXEfb.m_aauZ[usY][usX] : 0;
}
