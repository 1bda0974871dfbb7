#include "Host/GX/Host_GXTexGenStage.h"

#include "Host/GX/Host_GXSpan.h"

#include <cmath>

// A generator multiplies its source, as (x, y, z, 1), by a texture matrix from matrix memory: the
// vertex's own when it names one (GX_VA_TEXnMTXIDX), else the generator's. A 2x4 matrix gives (s, t)
// with q = 1, a 3x4 matrix (s, t, q), which the rasteriser divides through per pixel. Texture
// sources are (s, t, 1, 1). The bump and colour-source generators give (0, 0, 1).
namespace
{
constexpr f32 NO_COORD[3] = {0.0f, 0.0f, 1.0f};

bool Source(const Host_GXVertex& rxVertex, u32 uSrc, f32 afOut[4])
{
	const f32* pf;
	if (uSrc == GX_TG_POS)
		pf = rxVertex.m_afPos;
	else if (uSrc >= GX_TG_NRM && uSrc <= GX_TG_TANGENT)
		pf = &rxVertex.m_afNrm[3 * (uSrc - GX_TG_NRM)];
	else if (uSrc >= GX_TG_TEX0 && uSrc <= GX_TG_TEX7)
	{
		const f32* pfTex = rxVertex.m_aafTex[uSrc - GX_TG_TEX0];
		afOut[0] = pfTex[0];
		afOut[1] = pfTex[1];
		afOut[2] = afOut[3] = 1.0f;
		return true;
	}
	else
		return false;
	afOut[0] = pf[0];
	afOut[1] = pf[1];
	afOut[2] = pf[2];
	afOut[3] = 1.0f;
	return true;
}

void Generate(const Host_GXTexGen& rxGen, const Host_GXVertex& rxVertex, u32 uCoord, f32* pfOut)
{
	f32 afIn[4];
	const bool bMatrix = rxGen.m_ucFunc == GX_TG_MTX2x4 || rxGen.m_ucFunc == GX_TG_MTX3x4;
	if (!bMatrix || !Source(rxVertex, rxGen.m_ucSrc, afIn))
	{
		for (u32 i = 0; i < 3; ++i)
			pfOut[i] = NO_COORD[i];
		return;
	}
	const u32 uRows = rxGen.m_ucFunc == GX_TG_MTX2x4 ? 2 : 3;
	u32 uRow = rxVertex.m_aucTexMtx[uCoord] != HOST_GX_TEXMTX_GEN ? rxVertex.m_aucTexMtx[uCoord] : rxGen.m_ucMtx;
	uRow = uRow + uRows <= HOST_GX_MATRIX_ROWS ? uRow : HOST_GX_MATRIX_ROWS - uRows;
	const f32(*aafM)[4] = &g_xHostGX.m_xTransform.m_afPosMtx[uRow];
	pfOut[2] = 1.0f;
	for (u32 r = 0; r < uRows; ++r)
		pfOut[r] = aafM[r][0] * afIn[0] + aafM[r][1] * afIn[1] + aafM[r][2] * afIn[2] + aafM[r][3] * afIn[3];
	if (!rxGen.m_ucNormalise)
		return;
	const f32 fLength = std::sqrt(pfOut[0] * pfOut[0] + pfOut[1] * pfOut[1] + pfOut[2] * pfOut[2]);
	for (u32 i = 0; fLength > 0.0f && i < 3; ++i)
		pfOut[i] /= fLength;
}
} // namespace

void Host_GXTexGenVertices(Host_GXVertex* pxVertices, u32 uCount, u32 uNeed, const u16* pusList)
{
	const Host_GXTexRegs& rxRegs = g_xHostGX.m_xTex;
	const u32 uCoords = (uNeed / HOST_GX_NEED_TEX0) & ((1u << HOST_GX_NUM_TEXCOORDS) - 1);
	u8 aucCoords[HOST_GX_NUM_TEXCOORDS];
	u32 uNumCoords = 0;
	for (u32 c = 0; c < HOST_GX_NUM_TEXCOORDS; ++c)
		if (uCoords & (1u << c))
			aucCoords[uNumCoords++] = static_cast<u8>(c);
	for (u32 v = 0; uNumCoords && v < uCount; ++v)
	{
		Host_GXVertex& rxVertex = pxVertices[pusList ? pusList[v] : v];
		// The coordinates overwrite the attributes they are made from: all are made first.
		f32 aafCoord[HOST_GX_NUM_TEXCOORDS][3];
		for (u32 k = 0; k < uNumCoords; ++k)
		{
			const u32 c = aucCoords[k];
			if (c < rxRegs.m_ucNumTexGens)
				Generate(rxRegs.m_axGen[c], rxVertex, c, aafCoord[k]);
			else
				for (u32 i = 0; i < 3; ++i)
					aafCoord[k][i] = NO_COORD[i];
		}
		for (u32 k = 0; k < uNumCoords; ++k)
			for (u32 i = 0; i < 3; ++i)
				rxVertex.m_aafCoord[aucCoords[k]][i] = aafCoord[k][i];
	}
}
