#include "Host/GX/Host_GXTexGenStage.h"

#include "Host/GX/Host_GXLanes.h"
#include "Host/GX/Host_GXSpan.h"

#include <cmath>
#include <cstddef>
#include <cstring>

// A generator multiplies its source, as (x, y, z, 1), by a texture matrix from matrix memory: the
// vertex's own when it names one (GX_VA_TEXnMTXIDX), else the generator's. A 2x4 matrix gives (s, t)
// with q = 1, a 3x4 matrix (s, t, q), which the rasteriser divides through per pixel. Texture
// sources are (s, t, 1, 1). The bump and colour-source generators give (0, 0, 1).
namespace
{
constexpr f32 NO_COORD[3] = {0.0f, 0.0f, 1.0f};

// One coordinate's generator as the draw runs it, found once a draw: whether it multiplies a source
// by a matrix (if not, the coordinate is (0, 0, 1)), where its source lies in the vertex, whether the
// source is a texture attribute (s, t, 1, 1) or a vector (x, y, z, 1), its rows and its own matrix.
struct Generator
{
	bool m_bMatrix;
	bool m_bTexture;
	bool m_bNormalise;
	u32 m_uSourceOffset;
	u32 m_uRows;
	u32 m_uMtx;
};

Generator MakeGenerator(const Host_GXTexRegs& rxRegs, u32 uCoord)
{
	Generator xGen{};
	if (uCoord >= rxRegs.m_ucNumTexGens)
		return xGen;
	const Host_GXTexGen& rxGen = rxRegs.m_axGen[uCoord];
	const u32 uSrc = rxGen.m_ucSrc;
	if (rxGen.m_ucFunc != GX_TG_MTX2x4 && rxGen.m_ucFunc != GX_TG_MTX3x4)
		return xGen;
	if (uSrc == GX_TG_POS)
		xGen.m_uSourceOffset = offsetof(Host_GXVertex, m_afPos);
	else if (uSrc >= GX_TG_NRM && uSrc <= GX_TG_TANGENT)
		xGen.m_uSourceOffset = static_cast<u32>(offsetof(Host_GXVertex, m_afNrm) + 3 * sizeof(f32) * (uSrc - GX_TG_NRM));
	else if (uSrc >= GX_TG_TEX0 && uSrc <= GX_TG_TEX7)
	{
		xGen.m_uSourceOffset = static_cast<u32>(offsetof(Host_GXVertex, m_aafTex) + 2 * sizeof(f32) * (uSrc - GX_TG_TEX0));
		xGen.m_bTexture = true;
	}
	else
		return xGen;
	xGen.m_bMatrix = true;
	xGen.m_bNormalise = rxGen.m_ucNormalise != 0;
	xGen.m_uRows = rxGen.m_ucFunc == GX_TG_MTX2x4 ? 2 : 3;
	xGen.m_uMtx = rxGen.m_ucMtx;
	return xGen;
}

void Generate(const Generator& rxGen, const Host_GXVertex& rxVertex, u32 uCoord, f32* pfOut)
{
	if (!rxGen.m_bMatrix)
	{
		for (u32 i = 0; i < 3; ++i)
			pfOut[i] = NO_COORD[i];
		return;
	}
	const f32* pf = reinterpret_cast<const f32*>(reinterpret_cast<const u8*>(&rxVertex) + rxGen.m_uSourceOffset);
	const f32 afIn[4] = {pf[0], pf[1], rxGen.m_bTexture ? 1.0f : pf[2], 1.0f};
	const u32 uRows = rxGen.m_uRows;
	u32 uRow = rxVertex.m_aucTexMtx[uCoord] != HOST_GX_TEXMTX_GEN ? rxVertex.m_aucTexMtx[uCoord] : rxGen.m_uMtx;
	uRow = uRow + uRows <= HOST_GX_MATRIX_ROWS ? uRow : HOST_GX_MATRIX_ROWS - uRows;
	const f32(*aafM)[4] = &g_xHostGX.m_xTransform.m_afPosMtx[uRow];
	auto Row = [&](u32 r) { return aafM[r][0] * afIn[0] + aafM[r][1] * afIn[1] + aafM[r][2] * afIn[2] + aafM[r][3] * afIn[3]; };
	pfOut[0] = Row(0);
	pfOut[1] = Row(1);
	pfOut[2] = uRows == 3 ? Row(2) : 1.0f;
	if (!rxGen.m_bNormalise)
		return;
	const f32 fLength = std::sqrt(pfOut[0] * pfOut[0] + pfOut[1] * pfOut[1] + pfOut[2] * pfOut[2]);
	for (u32 i = 0; fLength > 0.0f && i < 3; ++i)
		pfOut[i] /= fLength;
}
typedef Host_GXLanes Lanes;
typedef f32 Pair __attribute__((vector_size(8)));

// A draw's coordinates from matrix generators that do not normalise, four vertices at a time in
// lanes, each lane computing what Generate computes; a group with a vertex naming a texture matrix of
// its own goes through Generate. A coordinate overwrites the attributes others are made from, so a
// group's sources are all read before any of its coordinates is stored.
void GenerateLanes(const Generator* pxGens, const u8* pucCoords, u32 uNumCoords, Host_GXVertex* pxVertices, const u16* pusList, u32 uCount)
{
	Lanes aaxM[HOST_GX_NUM_TEXCOORDS][3][4];
	for (u32 k = 0; k < uNumCoords; ++k)
	{
		const u32 uRows = pxGens[k].m_uRows;
		const u32 uRow = pxGens[k].m_uMtx + uRows <= HOST_GX_MATRIX_ROWS ? pxGens[k].m_uMtx : HOST_GX_MATRIX_ROWS - uRows;
		const f32(*aafM)[4] = &g_xHostGX.m_xTransform.m_afPosMtx[uRow];
		for (u32 r = 0; r < 3; ++r)
			for (u32 c = 0; c < 4; ++c)
				aaxM[k][r][c] = Host_GXSplat(r < uRows ? aafM[r][c] : 0.0f);
	}
	// A vertex names a matrix of its own for one of the coordinates where its matrix bytes differ
	// from "none" under the coordinates' mask.
	static_assert(sizeof(Host_GXVertex::m_aucTexMtx) == sizeof(u64));
	u64 uMask = 0;
	for (u32 k = 0; k < uNumCoords; ++k)
		uMask |= u64(0xFF) << (8 * pucCoords[k]);
	const u64 uNone = 0x0101010101010101ull * HOST_GX_TEXMTX_GEN;
	for (u32 uFirst = 0; uFirst < uCount; uFirst += 4)
	{
		const u32 n = uCount - uFirst < 4 ? uCount - uFirst : 4;
		Host_GXVertex* apxVertex[4];
		u64 uOwn = 0;
		for (u32 l = 0; l < 4; ++l)
		{
			Host_GXVertex& rxVertex = pxVertices[l >= n ? (pusList ? pusList[uFirst] : uFirst) : pusList ? pusList[uFirst + l] : uFirst + l];
			apxVertex[l] = &rxVertex;
			u64 uMatrices;
			std::memcpy(&uMatrices, rxVertex.m_aucTexMtx, sizeof(uMatrices));
			uOwn |= uMatrices ^ uNone;
		}
		const bool bOwnMatrix = (uOwn & uMask) != 0;
		if (bOwnMatrix)
		{
			for (u32 l = 0; l < n; ++l)
			{
				f32 aafCoord[HOST_GX_NUM_TEXCOORDS][3];
				for (u32 k = 0; k < uNumCoords; ++k)
					Generate(pxGens[k], *apxVertex[l], pucCoords[k], aafCoord[k]);
				for (u32 k = 0; k < uNumCoords; ++k)
					std::memcpy(apxVertex[l]->m_aafCoord[pucCoords[k]], aafCoord[k], sizeof(aafCoord[k]));
			}
			continue;
		}
		// The lanes are made from the sources in registers (storing lanes one by one and loading them
		// as a vector stalls); lanes past the last vertex repeat the first and are not stored.
		Lanes aaxOut[HOST_GX_NUM_TEXCOORDS][3];
		for (u32 k = 0; k < uNumCoords; ++k)
		{
			const Generator& rxGen = pxGens[k];
			const f32* apf[4];
			for (u32 l = 0; l < 4; ++l)
				apf[l] = reinterpret_cast<const f32*>(reinterpret_cast<const u8*>(apxVertex[l]) + rxGen.m_uSourceOffset);
			auto Column = [&apf](u32 i) { return Lanes{apf[0][i], apf[1][i], apf[2][i], apf[3][i]}; };
			const Lanes axIn[4] = {Column(0), Column(1), rxGen.m_bTexture ? Host_GXSplat(1.0f) : Column(2), Host_GXSplat(1.0f)};
			const Lanes(*axM)[4] = aaxM[k];
			for (u32 r = 0; r < 3; ++r)
				aaxOut[k][r] = axM[r][0] * axIn[0] + axM[r][1] * axIn[1] + axM[r][2] * axIn[2] + axM[r][3] * axIn[3];
			if (rxGen.m_uRows == 2)
				aaxOut[k][2] = Host_GXSplat(1.0f);
		}
		// Each vertex's (s, t) pair is taken from the interleaved lanes whole and stored with its q
		// (reading the lanes back from memory one by one waits on the stores of the whole groups).
		for (u32 k = 0; k < uNumCoords; ++k)
		{
			const Lanes xS = aaxOut[k][0], xT = aaxOut[k][1], xQ = aaxOut[k][2];
			const Lanes xLow = __builtin_shufflevector(xS, xT, 0, 4, 1, 5), xHigh = __builtin_shufflevector(xS, xT, 2, 6, 3, 7);
			const Pair axST[4] = {__builtin_shufflevector(xLow, xLow, 0, 1), __builtin_shufflevector(xLow, xLow, 2, 3),
								  __builtin_shufflevector(xHigh, xHigh, 0, 1), __builtin_shufflevector(xHigh, xHigh, 2, 3)};
			for (u32 l = 0; l < n; ++l)
			{
				f32* pfCoord = apxVertex[l]->m_aafCoord[pucCoords[k]];
				std::memcpy(pfCoord, &axST[l], sizeof(axST[l]));
				pfCoord[2] = xQ[l];
			}
		}
	}
}
} // namespace

void Host_GXTexGenVertices(Host_GXVertex* pxVertices, u32 uCount, u32 uNeed, const u16* pusList)
{
	const Host_GXTexRegs& rxRegs = g_xHostGX.m_xTex;
	const u32 uCoords = (uNeed / HOST_GX_NEED_TEX0) & ((1u << HOST_GX_NUM_TEXCOORDS) - 1);
	u8 aucCoords[HOST_GX_NUM_TEXCOORDS];
	Generator axGens[HOST_GX_NUM_TEXCOORDS];
	u32 uNumCoords = 0;
	for (u32 c = 0; c < HOST_GX_NUM_TEXCOORDS; ++c)
		if (uCoords & (1u << c))
		{
			axGens[uNumCoords] = MakeGenerator(rxRegs, c);
			aucCoords[uNumCoords++] = static_cast<u8>(c);
		}
	bool bLanes = uNumCoords > 0;
	for (u32 k = 0; k < uNumCoords; ++k)
		bLanes &= axGens[k].m_bMatrix && !axGens[k].m_bNormalise;
	if (bLanes)
		return GenerateLanes(axGens, aucCoords, uNumCoords, pxVertices, pusList, uCount);
	for (u32 v = 0; uNumCoords && v < uCount; ++v)
	{
		Host_GXVertex& rxVertex = pxVertices[pusList ? pusList[v] : v];
		// The coordinates overwrite the attributes they are made from: all are made first.
		f32 aafCoord[HOST_GX_NUM_TEXCOORDS][3];
		for (u32 k = 0; k < uNumCoords; ++k)
			Generate(axGens[k], rxVertex, aucCoords[k], aafCoord[k]);
		for (u32 k = 0; k < uNumCoords; ++k)
			std::memcpy(rxVertex.m_aafCoord[aucCoords[k]], aafCoord[k], sizeof(aafCoord[k]));
	}
}
