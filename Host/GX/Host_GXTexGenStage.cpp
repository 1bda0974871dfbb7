#include "Host/GX/Host_GXTexGenStage.h"

#include "Host/GX/Host_GXLanes.h"
#include "Host/GX/Host_GXSpan.h"

#include <bit>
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
typedef Host_GXIntLanes IntLanes;

// A matrix generator that does not normalise, as the lanes run it: its matrix by columns, the rows in
// lanes 0-2 (row 2 zero for a 2x4 matrix), and the masks that give a 2x4 matrix's q of 1 in lane 2.
struct LaneGenerator
{
	Lanes m_axColumn[4];
	IntLanes m_xKeep, m_xOne;
	u32 m_uSourceOffset;
	bool m_bTexture;
};

LaneGenerator MakeLaneGenerator(const Generator& rxGen)
{
	LaneGenerator xLanes{};
	const u32 uRows = rxGen.m_uRows;
	const u32 uRow = rxGen.m_uMtx + uRows <= HOST_GX_MATRIX_ROWS ? rxGen.m_uMtx : HOST_GX_MATRIX_ROWS - uRows;
	const f32(*aafM)[4] = &g_xHostGX.m_xTransform.m_afPosMtx[uRow];
	for (u32 c = 0; c < 4; ++c)
		for (u32 r = 0; r < 3; ++r)
			xLanes.m_axColumn[c][r] = r < uRows ? aafM[r][c] : 0.0f;
	const bool bTwoRows = uRows == 2;
	xLanes.m_xKeep = IntLanes{-1, -1, bTwoRows ? 0 : -1, -1};
	xLanes.m_xOne = IntLanes{0, 0, bTwoRows ? std::bit_cast<s32>(1.0f) : 0, 0};
	xLanes.m_uSourceOffset = rxGen.m_uSourceOffset;
	xLanes.m_bTexture = rxGen.m_bTexture;
	return xLanes;
}

// One vertex's coordinate, (s, t, q) in lanes 0-2, from its source at pf (a texture attribute where
// TEXTURE, 1 then taking the third component's place): each lane computes what Generate computes for
// its row, the same operations in the same order.
template <bool TEXTURE> __attribute__((always_inline)) inline Lanes GenerateInLanes(const LaneGenerator& rxGen, const f32* pf)
{
	const Lanes xOne = Host_GXSplat(1.0f);
	const Lanes xThird = TEXTURE ? xOne : Host_GXSplat(pf[2]);
	const Lanes* axC = rxGen.m_axColumn;
	const Lanes x = axC[0] * Host_GXSplat(pf[0]) + axC[1] * Host_GXSplat(pf[1]) + axC[2] * xThird + axC[3] * xOne;
	return reinterpret_cast<Lanes>((reinterpret_cast<IntLanes>(x) & rxGen.m_xKeep) | rxGen.m_xOne);
}

// Eight vertices' coordinates from N matrix generators that do not normalise, a vertex a lane: each
// lane computes what GenerateInLanes computes for each row of its vertex (a 2x4 matrix's q is 1), the
// same operations in the same order. Each source is read as four floats (what follows it lies within
// the record) and turned into lanes, and the coordinates turned back, as the transform stage does. All
// are made before any is stored, as a coordinate may overwrite the attribute another is made from.
typedef Host_GXLanes8 EightLanes;
typedef u64 QuadLanes8 __attribute__((vector_size(32)));
constexpr u32 EIGHT = 8;

__attribute__((always_inline)) inline Lanes LoadLanes(const void* p)
{
	Lanes x;
	std::memcpy(&x, p, sizeof(x));
	return x;
}

// The four floats at offset uOffset of eight records, transposed: lane l of the k-th holds float k
// of record l.
__attribute__((always_inline)) inline void LoadEight(u8* const* apucVertices, size_t uOffset, EightLanes* axIn)
{
#pragma GCC unroll 4
	for (u32 l = 0; l < 4; ++l)
		axIn[l] = __builtin_shufflevector(LoadLanes(apucVertices[l] + uOffset), LoadLanes(apucVertices[l + 4] + uOffset), 0, 1, 2, 3, 4, 5, 6, 7);
	Host_GXTranspose(axIn[0], axIn[1], axIn[2], axIn[3]);
}

// The (s, t, q) rows of one generator for eight vertices from its source's components axIn[0, 3)
// (1 in place of the third for a texture source).
__attribute__((always_inline)) inline void RowsOfEight(const LaneGenerator& rxLanes, bool bTexture, const EightLanes* axIn, EightLanes* axOut)
{
	const EightLanes xOne = EightLanes{} + 1.0f;
	const EightLanes xThird = bTexture ? xOne : axIn[2];
	const Lanes* axC = rxLanes.m_axColumn;
#pragma GCC unroll 3
	for (u32 r = 0; r < 3; ++r)
		axOut[r] = axC[0][r] * axIn[0] + axC[1][r] * axIn[1] + axC[2][r] * xThird + axC[3][r] * xOne;
	if (rxLanes.m_xOne[2] != 0)
		axOut[2] = xOne;
}

template <u32 N, u32 TEXTURES>
__attribute__((always_inline)) inline void GenerateEight(const LaneGenerator* pxLanes, const size_t* auSource, const size_t* auDest,
														 u8* const* apucVertices)
{
	static_assert(offsetof(Host_GXVertex, m_afNrm) + sizeof(Host_GXVertex::m_afNrm) + sizeof(f32) <= offsetof(Host_GXVertex, m_aafCoord) + sizeof(Host_GXVertex::m_aafCoord));
	EightLanes aaxOut[N][4];
#pragma GCC unroll 2
	for (u32 k = 0; k < N; ++k)
	{
		EightLanes axIn[4];
		LoadEight(apucVertices, auSource[k], axIn);
		RowsOfEight(pxLanes[k], (TEXTURES >> k) & 1, axIn, aaxOut[k]);
		aaxOut[k][3] = EightLanes{};
		Host_GXTranspose(aaxOut[k][0], aaxOut[k][1], aaxOut[k][2], aaxOut[k][3]);
	}
#pragma GCC unroll 2
	for (u32 k = 0; k < N; ++k)
#pragma GCC unroll 8
		for (u32 l = 0; l < EIGHT; ++l)
		{
			const EightLanes& rxPair = aaxOut[k][l % 4];
			const Lanes xCoord = l < 4 ? __builtin_shufflevector(rxPair, rxPair, 0, 1, 2, 3) : __builtin_shufflevector(rxPair, rxPair, 4, 5, 6, 7);
			const f32 fThird = xCoord[2];
			std::memcpy(apucVertices[l] + auDest[k], &xCoord, 2 * sizeof(f32));
			std::memcpy(apucVertices[l] + auDest[k] + 2 * sizeof(f32), &fThird, sizeof(f32));
		}
}

// Two generators from texture attributes that lie side by side in the record, making coordinates
// that lie side by side: both sources come from one load a vertex, and each vertex's six floats
// (s, t, q, s, t, q) go in two stores, the first four and the last two. Each coordinate is what
// GenerateEight makes of it, by the same rows.
__attribute__((always_inline)) inline void GeneratePairEight(const LaneGenerator* pxLanes, size_t uSource, size_t uDest, u8* const* apucVertices)
{
	EightLanes axIn[4];
	LoadEight(apucVertices, uSource, axIn);
	EightLanes axFirst[4], axSecond[3];
	RowsOfEight(pxLanes[0], true, axIn, axFirst);
	const EightLanes axSecondIn[3] = {axIn[2], axIn[3], EightLanes{}};
	RowsOfEight(pxLanes[1], true, axSecondIn, axSecond);
	// (s, t, q, s) of the two, then (t, q) pairs: pairs of vertices 0, 1, 4, 5 and of 2, 3, 6, 7.
	axFirst[3] = axSecond[0];
	Host_GXTranspose(axFirst[0], axFirst[1], axFirst[2], axFirst[3]);
	const EightLanes axPairs[2] = {__builtin_shufflevector(axSecond[1], axSecond[2], 0, 8, 1, 9, 4, 12, 5, 13),
								   __builtin_shufflevector(axSecond[1], axSecond[2], 2, 10, 3, 11, 6, 14, 7, 15)};
#pragma GCC unroll 8
	for (u32 l = 0; l < EIGHT; ++l)
	{
		const EightLanes& rxFour = axFirst[l % 4];
		const Lanes xFour = l < 4 ? __builtin_shufflevector(rxFour, rxFour, 0, 1, 2, 3) : __builtin_shufflevector(rxFour, rxFour, 4, 5, 6, 7);
		const EightLanes& rxPairs = axPairs[(l % 4) / 2];
		const u32 uPair = (l / 4) * 2 + l % 2;
		const u64 uTwo = reinterpret_cast<const QuadLanes8&>(rxPairs)[uPair];
		std::memcpy(apucVertices[l] + uDest, &xFour, sizeof(xFour));
		std::memcpy(apucVertices[l] + uDest + sizeof(xFour), &uTwo, sizeof(uTwo));
	}
}

// A draw's coordinates from N matrix generators that do not normalise (0: uNum of them), a vertex at a
// time with the rows of each matrix in lanes; bit k of TEXTURES tells that generator k's source is a
// texture attribute (for N of 1 or 2). A vertex naming a texture matrix of its own for one of them
// goes through Generate. A coordinate overwrites the attributes others are made from, so all of a
// vertex's are made before any is stored.
template <u32 N, u32 TEXTURES>
__attribute__((always_inline)) inline void GenerateAll(const Generator* pxGens, const LaneGenerator* pxLanes, const u8* pucCoords, u32 uNum,
													   Host_GXVertex* pxVertices, const u16* pusList, u32 uCount)
{
	const u32 n = N ? N : uNum;
	// A vertex names a matrix of its own for one of the coordinates where its matrix bytes differ
	// from "none" under the coordinates' mask.
	static_assert(sizeof(Host_GXVertex::m_aucTexMtx) == sizeof(u64));
	u64 uMask = 0;
	size_t auSource[HOST_GX_NUM_TEXCOORDS], auDest[HOST_GX_NUM_TEXCOORDS];
	for (u32 k = 0; k < n; ++k)
	{
		uMask |= u64(0xFF) << (8 * pucCoords[k]);
		auSource[k] = pxGens[k].m_uSourceOffset;
		auDest[k] = offsetof(Host_GXVertex, m_aafCoord) + 3 * sizeof(f32) * pucCoords[k];
	}
	const u64 uNone = 0x0101010101010101ull * HOST_GX_TEXMTX_GEN;
	// Two texture attributes side by side made into coordinates side by side.
	constexpr size_t TEX_SIZE = sizeof(Host_GXVertex::m_aafTex[0]), COORD_SIZE = sizeof(Host_GXVertex::m_aafCoord[0]);
	const bool bPaired = N == 2 && TEXTURES == 3 && auSource[1] == auSource[0] + TEX_SIZE && auDest[1] == auDest[0] + COORD_SIZE;
	u32 v = 0;
	if constexpr (N != 0)
		for (; v + EIGHT <= uCount; v += EIGHT)
		{
			u8* apucVertices[EIGHT];
			if (pusList)
				for (u32 l = 0; l < EIGHT; ++l)
					apucVertices[l] = reinterpret_cast<u8*>(pxVertices + pusList[v + l]);
			else
				for (u32 l = 0; l < EIGHT; ++l)
					apucVertices[l] = reinterpret_cast<u8*>(pxVertices + v + l);
			u64 uOwn = 0;
			for (u32 l = 0; l < EIGHT; ++l)
			{
				u64 uMatrices;
				std::memcpy(&uMatrices, apucVertices[l] + offsetof(Host_GXVertex, m_aucTexMtx), sizeof(uMatrices));
				uOwn |= (uMatrices ^ uNone) & uMask;
			}
			if (uOwn != 0) [[unlikely]]
				break; // this block and the rest go vertex by vertex
			if (bPaired)
				GeneratePairEight(pxLanes, auSource[0], auDest[0], apucVertices);
			else
				GenerateEight<N, TEXTURES>(pxLanes, auSource, auDest, apucVertices);
		}
	for (; v < uCount; ++v)
	{
		Host_GXVertex& rxVertex = pxVertices[pusList ? pusList[v] : v];
		u8* puc = reinterpret_cast<u8*>(&rxVertex);
		u64 uMatrices;
		std::memcpy(&uMatrices, rxVertex.m_aucTexMtx, sizeof(uMatrices));
		if (((uMatrices ^ uNone) & uMask) == 0) [[likely]]
		{
			Lanes axOut[HOST_GX_NUM_TEXCOORDS];
#pragma GCC unroll 2
			for (u32 k = 0; k < n; ++k)
			{
				const f32* pf = reinterpret_cast<const f32*>(puc + auSource[k]);
				const bool bTexture = N ? (TEXTURES >> k) & 1 : pxLanes[k].m_bTexture;
				axOut[k] = bTexture ? GenerateInLanes<true>(pxLanes[k], pf) : GenerateInLanes<false>(pxLanes[k], pf);
			}
#pragma GCC unroll 2
			for (u32 k = 0; k < n; ++k)
			{
				const f32 fThird = axOut[k][2];
				std::memcpy(puc + auDest[k], &axOut[k], 2 * sizeof(f32));
				std::memcpy(puc + auDest[k] + 2 * sizeof(f32), &fThird, sizeof(f32));
			}
			continue;
		}
		f32 aafCoord[HOST_GX_NUM_TEXCOORDS][3];
		for (u32 k = 0; k < n; ++k)
			Generate(pxGens[k], rxVertex, pucCoords[k], aafCoord[k]);
		for (u32 k = 0; k < n; ++k)
			std::memcpy(rxVertex.m_aafCoord[pucCoords[k]], aafCoord[k], sizeof(aafCoord[k]));
	}
}

HOST_GX_SPAN_LOOP void GenerateLanes(const Generator* pxGens, const u8* pucCoords, u32 uNumCoords, Host_GXVertex* pxVertices, const u16* pusList, u32 uCount)
{
	LaneGenerator axLanes[HOST_GX_NUM_TEXCOORDS];
	for (u32 k = 0; k < uNumCoords; ++k)
		axLanes[k] = MakeLaneGenerator(pxGens[k]);
	const u32 uTextures = uNumCoords > 2 ? 0 : u32(pxGens[0].m_bTexture) | (uNumCoords > 1 ? u32(pxGens[1].m_bTexture) << 1 : 0);
	switch (uNumCoords == 1 ? uTextures : uNumCoords == 2 ? 2 + uTextures : 6)
	{
	case 0: return GenerateAll<1, 0>(pxGens, axLanes, pucCoords, 1, pxVertices, pusList, uCount);
	case 1: return GenerateAll<1, 1>(pxGens, axLanes, pucCoords, 1, pxVertices, pusList, uCount);
	case 2: return GenerateAll<2, 0>(pxGens, axLanes, pucCoords, 2, pxVertices, pusList, uCount);
	case 3: return GenerateAll<2, 1>(pxGens, axLanes, pucCoords, 2, pxVertices, pusList, uCount);
	case 4: return GenerateAll<2, 2>(pxGens, axLanes, pucCoords, 2, pxVertices, pusList, uCount);
	case 5: return GenerateAll<2, 3>(pxGens, axLanes, pucCoords, 2, pxVertices, pusList, uCount);
	default: return GenerateAll<0, 0>(pxGens, axLanes, pucCoords, uNumCoords, pxVertices, pusList, uCount);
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
