/*
 * Fills texture and palette objects that the caller owns, and loads them into the texture maps and
 * palette slots. The GXInit functions change only the object, so a later change reaches a map only
 * through another GXLoadTexObj. An object holds a pointer to its texels, not a copy. Loads and
 * invalidation also advance the FIFO and mark the pixel state dirty.
 */
#include "Host/GX/GXTexture.h"

#include <cmath>
#include <cstring>

#include "Host/GX/Host_GXState.h"
#include "Host/GX/Host_GXTexCache.h"

namespace
{
constexpr s32 LOD_ONE = 16; // levels of detail are kept in sixteenths

s32 ToSixteenths(f32 f, s32 iMin, s32 iMax)
{
	const f32 fScaled = std::floor(f * LOD_ONE + 0.5f);
	// The negated test also sends NaN to iMin. Both limits are checked before the cast, since
	// converting an out-of-range float to an integer is undefined.
	if (!(fScaled >= static_cast<f32>(iMin)))
		return iMin;
	return fScaled > static_cast<f32>(iMax) ? iMax : static_cast<s32>(fScaled);
}

void InitObj(GXTexObj* pxObj, const void* pImage, u16 usWidth, u16 usHeight, u32 uFormat, GXTexWrapMode eWrapS,
			 GXTexWrapMode eWrapT, GXBool bMipmap)
{
	// Also resets the palette slot, bias and minimum level, so GXInitTexObjTlut and
	// GXInitTexObjLOD must come after this.
	std::memset(pxObj, 0, sizeof(*pxObj));
	pxObj->m_pucImage = static_cast<const u8*>(pImage);
	pxObj->m_usWidth = usWidth;
	pxObj->m_usHeight = usHeight;
	pxObj->m_ucFormat = static_cast<u8>(uFormat);
	pxObj->m_ucWrapS = static_cast<u8>(eWrapS);
	pxObj->m_ucWrapT = static_cast<u8>(eWrapT);
	pxObj->m_ucMipmap = bMipmap ? 1 : 0;
	pxObj->m_ucMinFilter = bMipmap ? GX_LIN_MIP_LIN : GX_LINEAR;
	pxObj->m_ucMagFilter = GX_LINEAR;
	// The limit is the index of the last level: a chain of 7 levels gives 6 * 16 = 96.
	pxObj->m_ucMaxLod = static_cast<u8>(bMipmap ? (Host_GXTexChainLevels(usWidth, usHeight) - 1) * LOD_ONE : 0);
	pxObj->m_ucEdgeLod = pxObj->m_ucMipmap;
}
} // namespace

void GXInitTexObj(GXTexObj* pxObj, const void* pImage, u16 usWidth, u16 usHeight, GXTexFmt eFormat, GXTexWrapMode eWrapS,
				  GXTexWrapMode eWrapT, GXBool bMipmap)
{
	InitObj(pxObj, pImage, usWidth, usHeight, eFormat, eWrapS, eWrapT, bMipmap);
}

void GXInitTexObjCI(GXTexObj* pxObj, const void* pImage, u16 usWidth, u16 usHeight, GXCITexFmt eFormat, GXTexWrapMode eWrapS,
					GXTexWrapMode eWrapT, GXBool bMipmap, u32 uTlut)
{
	InitObj(pxObj, pImage, usWidth, usHeight, eFormat, eWrapS, eWrapT, bMipmap);
	GXInitTexObjTlut(pxObj, uTlut);
}

GXTexFmt GXGetTexObjFmt(const GXTexObj* pxObj) { return static_cast<GXTexFmt>(pxObj->m_ucFormat); }

void GXInitTexObjTlut(GXTexObj* pxObj, u32 uTlut) { pxObj->m_ucTlut = static_cast<u8>(uTlut < HOST_GX_NUM_TLUTS ? uTlut : 0); }

void GXInitTexObjLOD(GXTexObj* pxObj, GXTexFilter eMinFilter, GXTexFilter eMagFilter, f32 fMinLod, f32 fMaxLod, f32 fLodBias,
					 GXBool bBiasClamp, GXBool bEdgeLod, GXAnisotropy eMaxAniso)
{
	pxObj->m_ucMinFilter = static_cast<u8>(eMinFilter <= GX_LIN_MIP_LIN ? eMinFilter : GX_LINEAR);
	// Magnification has no mip levels to choose from, so every filter but GX_NEAR becomes linear.
	pxObj->m_ucMagFilter = static_cast<u8>(eMagFilter == GX_NEAR ? GX_NEAR : GX_LINEAR);
	pxObj->m_ucMinLod = static_cast<u8>(ToSixteenths(fMinLod, 0, 10 * LOD_ONE));
	pxObj->m_ucMaxLod = static_cast<u8>(ToSixteenths(fMaxLod, 0, 10 * LOD_ONE));
	// The top is one sixteenth below 4, so 3.99 rounds to 64 and is stored as 63.
	pxObj->m_sLodBias = static_cast<s16>(ToSixteenths(fLodBias, -4 * LOD_ONE, 4 * LOD_ONE - 1));
	pxObj->m_ucBiasClamp = bBiasClamp;
	pxObj->m_ucEdgeLod = bEdgeLod;
	pxObj->m_ucAnisotropy = static_cast<u8>(eMaxAniso);
}

void GXLoadTexObj(const GXTexObj* pxObj, GXTexMapID eMap)
{
	if (eMap >= HOST_GX_NUM_TEXMAPS)
		return;
	// The map gets its own copy of the object, so the caller may reuse it at once, but the texels
	// must stay in place while the map is used.
	g_xHostGX.m_xTex.m_axMap[eMap] = *pxObj;
	Host_GXFifoWrite(5 * 7);
	g_xHostGX.m_uDirty |= HOST_GX_DIRTY_PIXEL;
}

void GXInitTlutObj(GXTlutObj* pxTlut, const void* pTable, GXTlutFmt eFormat, u16 usEntries)
{
	std::memset(pxTlut, 0, sizeof(*pxTlut));
	pxTlut->m_pucTable = static_cast<const u8*>(pTable);
	pxTlut->m_ucFormat = static_cast<u8>(eFormat < GX_MAX_TLUTFMT ? eFormat : GX_TL_RGB5A3);
	pxTlut->m_usEntries = usEntries;
}

void GXLoadTlut(const GXTlutObj* pxTlut, u32 uTlut)
{
	Host_GXTlutLoad(*pxTlut, uTlut);
	Host_GXFifoWrite(5 * 4);
	// A texture already in a map may read this slot, so its pixels can change without another
	// GXLoadTexObj.
	g_xHostGX.m_uDirty |= HOST_GX_DIRTY_PIXEL;
}

void GXInvalidateTexAll()
{
	// Rewritten texels leave the object's pointer unchanged, so the caller has to announce them
	// with this call.
	Host_GXTexCacheInvalidateAll();
	Host_GXFifoWrite(10);
	g_xHostGX.m_uDirty |= HOST_GX_DIRTY_PIXEL;
}
