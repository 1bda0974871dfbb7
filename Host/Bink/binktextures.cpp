/*
 * Carries a decoded movie frame from a plain pixel plane to the screen. Creation allocates two
 * zeroed buffers, the linear plane that the movie decodes into and the tiled texture that GX
 * reads; each sync rewrites the second from the first, and each draw maps it onto one quad. A null
 * texture pointer means there is no picture, and then the sync and the draw do nothing.
 */
#include "Host/Bink/binktextures.h"

#include <cstring>

#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Host/OS/Host_MemoryWrites.h"

namespace
{
constexpr u32 kuMaxTextureSize = 1024;
constexpr u32 kuTexelBytes = 4;
constexpr u32 kuTile = 4; // RGBA8 tiles are 4 x 4 texels: 32 bytes of A, R pairs, then 32 of G, B

// Rounds up to whole tiles: 638 gives 641 / 4 = 160 tiles, so 640, while 640 stays 640.
u32 RoundUp(u32 u) { return (u + kuTile - 1) / kuTile * kuTile; }
} // namespace

s32 Create_Bink_textures(BINKTEXTURESET* pxSet)
{
	if (!pxSet)
		return 0;
	BINKFRAMEBUFFERS& rxBuffers = pxSet->bink_buffers;
	pxSet->m_pTexture = nullptr;
	rxBuffers.Buffer = nullptr;
	if (rxBuffers.Width == 0 || rxBuffers.Height == 0 || rxBuffers.Width > kuMaxTextureSize ||
		rxBuffers.Height > kuMaxTextureSize)
		return 0;
	// Bytes comes from the caller and must cover each row that the sync reads, Pitch apart.
	rxBuffers.Buffer = ::operator new(rxBuffers.Bytes);
	std::memset(rxBuffers.Buffer, 0, rxBuffers.Bytes);
	const size_t uTextureBytes = size_t(RoundUp(rxBuffers.Width)) * RoundUp(rxBuffers.Height) * kuTexelBytes;
	pxSet->m_pTexture = ::operator new(uTextureBytes);
	std::memset(pxSet->m_pTexture, 0, uTextureBytes);
	// The object gets the true size, not the rounded one, so texture coordinate 1.0 falls on the
	// picture's edge and the padding texels stay out of view.
	GXInitTexObj(&pxSet->m_xTexObj, pxSet->m_pTexture, u16(rxBuffers.Width), u16(rxBuffers.Height), GX_TF_RGBA8, GX_CLAMP,
				 GX_CLAMP, GX_FALSE);
	GXInitTexObjLOD(&pxSet->m_xTexObj, GX_NEAR, GX_NEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
	return 1;
}

void Free_Bink_textures(BINKTEXTURESET* pxSet)
{
	if (!pxSet)
		return;
	::operator delete(pxSet->bink_buffers.Buffer);
	::operator delete(pxSet->m_pTexture);
	pxSet->bink_buffers.Buffer = nullptr;
	pxSet->m_pTexture = nullptr;
}

void Wait_for_Bink_textures(BINKTEXTURESET*) {}

void Sync_Bink_textures(BINKTEXTURESET* pxSet)
{
	if (!pxSet || !pxSet->m_pTexture)
		return;
	const BINKFRAMEBUFFERS& rxBuffers = pxSet->bink_buffers;
	const u8* pucPlane = static_cast<const u8*>(rxBuffers.Buffer);
	u8* pucOut = static_cast<u8*>(pxSet->m_pTexture);
	// Tiles go out left to right and then down, 64 bytes each, which fills exactly the rounded
	// size allocated at creation.
	for (u32 uTileY = 0; uTileY < rxBuffers.Height; uTileY += kuTile)
		for (u32 uTileX = 0; uTileX < rxBuffers.Width; uTileX += kuTile, pucOut += 64)
			for (u32 i = 0; i < kuTile * kuTile; ++i)
			{
				const u32 x = uTileX + i % kuTile, y = uTileY + i / kuTile;
				u8 aucTexel[4] = {0, 0, 0, 0};
				// Texels past the right or bottom edge pad a partial tile: they stay zero, and the
				// plane is not read there.
				if (x < rxBuffers.Width && y < rxBuffers.Height)
					std::memcpy(aucTexel, pucPlane + size_t(y) * rxBuffers.Pitch + size_t(x) * kuTexelBytes, 4);
				// Texel 6 is column 2, row 1 of its tile: A and R go to bytes 12 and 13, G and B
				// to bytes 44 and 45.
				pucOut[2 * i] = aucTexel[3];
				pucOut[2 * i + 1] = aucTexel[0];
				pucOut[32 + 2 * i] = aucTexel[1];
				pucOut[32 + 2 * i + 1] = aucTexel[2];
			}
	// The texture's memory changed under the same address: GX must decode it afresh.
	Host_MemoryWritten(pxSet->m_pTexture, static_cast<size_t>(pucOut - static_cast<u8*>(pxSet->m_pTexture)));
	GXInvalidateTexAll();
}

void Draw_Bink_textures(BINKTEXTURESET* pxSet, u32 uScreenWidth, u32 uScreenHeight, f32 fX, f32 fY, f32 fScaleX,
						f32 fScaleY, f32 fAlpha)
{
	if (!pxSet || !pxSet->m_pTexture)
		return;
	Mtx44 xOrtho;
	// Top is 0 and bottom the screen height, so positions are in pixels with y downwards; depths 0
	// to 2 put the quad's z of -1 inside the view.
	MTXOrtho(xOrtho, 0.0f, f32(uScreenHeight), 0.0f, f32(uScreenWidth), 0.0f, 2.0f);
	GXSetProjection(xOrtho, GX_ORTHOGRAPHIC);
	Mtx xIdentity;
	MTXIdentity(xIdentity);
	GXLoadPosMtxImm(xIdentity, GX_PNMTX0);
	GXSetCurrentMtx(GX_PNMTX0);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
	GXSetNumChans(0);
	GXSetNumTexGens(1);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	GXSetNumIndStages(0);
	GXSetNumTevStages(1);
	GXSetTevDirect(GX_TEVSTAGE0);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
	GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
	if (fAlpha >= 1.0f)
		GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
	else
		GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
	GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
	GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
	GXSetCullMode(GX_CULL_NONE);
	GXLoadTexObj(&pxSet->m_xTexObj, GX_TEXMAP0);
	const f32 fW = f32(pxSet->bink_buffers.Width) * fScaleX, fH = f32(pxSet->bink_buffers.Height) * fScaleY;
	const f32 afX[4] = {fX, fX + fW, fX + fW, fX}, afY[4] = {fY, fY, fY + fH, fY + fH};
	const f32 afS[4] = {0.0f, 1.0f, 1.0f, 0.0f}, afT[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	GXBegin(GX_QUADS, GX_VTXFMT7, 4);
	for (int i = 0; i < 4; ++i)
	{
		GXPosition3f32(afX[i], afY[i], -1.0f);
		GXTexCoord2f32(afS[i], afT[i]);
	}
	GXEnd();
}
