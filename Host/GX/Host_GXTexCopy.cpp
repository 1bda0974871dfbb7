#include "Host/GX/Host_GXTexCopy.h"

#include <algorithm>

#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Host/OS/OS.h"

// A copy runs row by row: the row's source values (filtered, halved), their texels, and the texels
// stored into the blocks of the layout. Each format's loops are compiled with its texel rule inlined.
namespace
{
u32 Byte(u32 uARGB, u32 uShift) { return (uARGB >> uShift) & 255; }

template <u32 SHIFT> u32 Channel8(u32 uARGB) { return Byte(uARGB, SHIFT); }

// Two channels: the one at SECOND first (the high byte of the word), the one at FIRST after it.
template <u32 FIRST, u32 SECOND> u32 Channels16(u32 uARGB) { return (Byte(uARGB, SECOND) << 8) | Byte(uARGB, FIRST); }

u32 Depth16(u32 uZ)
{
	const u32 uZ16 = (uZ >> 8) & 0xFFFF;
	return ((uZ16 & 255) << 8) | (uZ16 >> 8);
}

u32 RGB565(u32 uARGB) { return ((Byte(uARGB, 16) >> 3) << 11) | ((Byte(uARGB, 8) >> 2) << 5) | (Byte(uARGB, 0) >> 3); }

u32 RGB5A3(u32 uARGB)
{
	const u32 r = Byte(uARGB, 16), g = Byte(uARGB, 8), b = Byte(uARGB, 0), a = Byte(uARGB, 24);
	if (a == 255)
		return 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
	return ((a >> 5) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
}

u32 ARGB(u32 uARGB) { return uARGB; }

typedef u32 (*TexelFn)(u32 uValue);

struct Format
{
	u32 m_uCopyFormat;
	u32 m_uLayout; // the texture format whose layout the texels take
	bool m_bDepth;
	TexelFn m_pfnTexel;
};

const Format s_axFormats[] = {
	{GX_CTF_R8, GX_TF_I8, false, Channel8<16>},
	{GX_CTF_G8, GX_TF_I8, false, Channel8<8>},
	{GX_CTF_B8, GX_TF_I8, false, Channel8<0>},
	{GX_CTF_A8, GX_TF_I8, false, Channel8<24>},
	{GX_CTF_RA8, GX_TF_IA8, false, Channels16<16, 24>},
	{GX_CTF_RG8, GX_TF_IA8, false, Channels16<16, 8>},
	{GX_CTF_GB8, GX_TF_IA8, false, Channels16<8, 0>},
	{GX_TF_Z16, GX_TF_IA8, true, Depth16},
	{GX_TF_RGB565, GX_TF_RGB565, false, RGB565},
	{GX_TF_RGB5A3, GX_TF_RGB5A3, false, RGB5A3},
	{GX_TF_RGBA8, GX_TF_RGBA8, false, ARGB},
};

const Format* FindFormat(u32 uCopyFormat)
{
	for (const Format& rxFormat : s_axFormats)
		if (rxFormat.m_uCopyFormat == uCopyFormat)
			return &rxFormat;
	return nullptr;
}

// The 2x2 box filter: each channel the mean of four, halves rounded up.
u32 Box(u32 u00, u32 u10, u32 u01, u32 u11)
{
	u32 uOut = 0;
	for (u32 uShift = 0; uShift < 32; uShift += 8)
		uOut |= ((Byte(u00, uShift) + Byte(u10, uShift) + Byte(u01, uShift) + Byte(u11, uShift) + 2) >> 2) << uShift;
	return uOut;
}

u32 BoxDepth(u32 u00, u32 u10, u32 u01, u32 u11) { return (u00 + u10 + u01 + u11 + 2) >> 2; }

// One source line: the depth row, or the colour line through the vertical filter.
const u32* SourceLine(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource, bool bDepth, s32 iLine, u32* puBuffer)
{
	if (bDepth)
		return &g_xHostGXEfb.m_aauZ[iLine][rxSource.m_iLeft];
	return Host_GXCopyLine(rxRegs, iLine, rxSource.m_iLeft, rxSource.m_iWidth, rxSource.m_iTop, rxSource.m_iTop + rxSource.m_iHeight - 1,
						   false, puBuffer);
}

// The values of destination row y: a source line, or two of them halved.
const u32* SourceRow(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource, bool bDepth, s32 y, s32 iWidth, u32* puRow)
{
	static u32 s_aauLine[2][HOST_GX_EFB_WIDTH];
	const s32 iTop = rxSource.m_iTop;
	if (!rxRegs.m_ucTexMipmap)
		return SourceLine(rxRegs, rxSource, bDepth, iTop + y, s_aauLine[0]);
	const u32* pu0 = SourceLine(rxRegs, rxSource, bDepth, iTop + 2 * y, s_aauLine[0]);
	const u32* pu1 = SourceLine(rxRegs, rxSource, bDepth, iTop + 2 * y + 1, s_aauLine[1]);
	for (s32 x = 0; x < iWidth; ++x)
		puRow[x] = bDepth ? BoxDepth(pu0[2 * x], pu0[2 * x + 1], pu1[2 * x], pu1[2 * x + 1])
						  : Box(pu0[2 * x], pu0[2 * x + 1], pu1[2 * x], pu1[2 * x + 1]);
	return puRow;
}

// Stores one row of texels into the blocks of the layout (uAcross blocks a block row).
void StoreRow(const Host_GXTexLayout& rxLayout, bool bRGBA8, const u32* puTexels, s32 y, s32 iWidth, u32 uAcross, u8* pucDest)
{
	const u32 uBW = rxLayout.m_uBlockWidth, uBH = rxLayout.m_uBlockHeight;
	u8* pucBlockRow = pucDest + static_cast<size_t>(u32(y) / uBH) * uAcross * rxLayout.m_uBlockBytes;
	const u32 uRow = u32(y) % uBH;
	const u32 uTexelBytes = bRGBA8 ? 2 : rxLayout.m_uBlockBytes / (uBW * uBH);
	for (s32 x = 0; x < iWidth; ++x)
	{
		u8* puc = pucBlockRow + (u32(x) / uBW) * rxLayout.m_uBlockBytes + (uRow * uBW + u32(x) % uBW) * uTexelBytes;
		const u32 u = puTexels[x];
		if (bRGBA8)
		{
			puc[0] = static_cast<u8>(u >> 24), puc[1] = static_cast<u8>(u >> 16);
			puc[32] = static_cast<u8>(u >> 8), puc[33] = static_cast<u8>(u);
		}
		else if (uTexelBytes == 2)
			puc[0] = static_cast<u8>(u >> 8), puc[1] = static_cast<u8>(u);
		else
			puc[0] = static_cast<u8>(u);
	}
}
} // namespace

u32 Host_GXTexCopyWrite(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource, u8* pucDest)
{
	const Format* pxFormat = FindFormat(rxRegs.m_ucTexFormat);
	if (!pxFormat)
	{
		OSReport("GX: texture copy format 0x%X is not supported; nothing is copied\n", rxRegs.m_ucTexFormat);
		return 0;
	}
	Host_GXTexLayout xLayout;
	Host_GXTexFormatLayout(pxFormat->m_uLayout, xLayout);
	const u32 uDstWidth = rxRegs.m_uTexDstWidth;
	const u32 uShift = rxRegs.m_ucTexMipmap ? 1 : 0;
	const s32 iWidth = std::min<s32>(rxSource.m_iWidth >> uShift, static_cast<s32>(uDstWidth));
	const s32 iHeight = std::min<s32>(rxSource.m_iHeight >> uShift, static_cast<s32>(rxRegs.m_uTexDstHeight));
	const u32 uAcross = (uDstWidth + xLayout.m_uBlockWidth - 1) / xLayout.m_uBlockWidth;
	u32 auRow[HOST_GX_EFB_WIDTH], auTexels[HOST_GX_EFB_WIDTH];
	for (s32 y = 0; y < iHeight; ++y)
	{
		const u32* puValues = SourceRow(rxRegs, rxSource, pxFormat->m_bDepth, y, iWidth, auRow);
		for (s32 x = 0; x < iWidth; ++x)
			auTexels[x] = pxFormat->m_pfnTexel(puValues[x]);
		StoreRow(xLayout, pxFormat->m_uLayout == GX_TF_RGBA8, auTexels, y, iWidth, uAcross, pucDest);
	}
	return iWidth > 0 && iHeight > 0 ? Host_GXTexLevelBytes(pxFormat->m_uLayout, uDstWidth, rxRegs.m_uTexDstHeight) : 0;
}
