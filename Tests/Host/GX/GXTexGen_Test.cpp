// Texture-coordinate generation: sources (texture coordinates, position, normal) through 2x4 and 3x4
// texture matrices or the identity, the vertex's own matrix index, normalising; then textured draws
// through the whole pipeline, one with a projective coordinate divided per pixel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "Host/GX/Host_GXTexGenStage.h"
#include "Tests/Host/GX/GXTevHarness.h"

namespace
{
class GXTexGenTest : public GXTevHarness
{
protected:
	static void LoadGrid(GXTexWrapMode eWrap)
	{
		std::vector<u32> auTexels(16);
		for (u32 i = 0; i < 16; ++i)
			auTexels[i] = 0xFF000000u | ((i % 4) * 16) << 16 | ((i / 4) * 16) << 8;
		s_aucGrid = Tool_TileTexels(TOOL_TPL_RGBA8, auTexels, 4, 4);
		static GXTexObj s_xObj;
		GXInitTexObj(&s_xObj, s_aucGrid.data(), 4, 4, GX_TF_RGBA8, eWrap, eWrap, GX_FALSE);
		GXInitTexObjLOD(&s_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&s_xObj, GX_TEXMAP0);
		SampleMap0();
		GXSetNumTexGens(1);
	}

	static u32 Grid(u32 uColumn, u32 uRow) { return 0xFF000000u | (uColumn * 16) << 16 | (uRow * 16) << 8; }

	static inline std::vector<u8> s_aucGrid;
};

TEST_F(GXTexGenTest, SourcesAndMatrices)
{
	const f32 aafScale[2][4] = {{2, 0, 0, 0.5f}, {0, 3, 0, 0.25f}};
	const f32 aafTranslate[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}};
	GXLoadTexMtxImm(aafScale, GX_TEXMTX1, GX_MTX2x4);
	GXLoadTexMtxImm(aafTranslate, GX_TEXMTX2, GX_MTX3x4);
	GXSetNumTexGens(7);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX1, GX_TEXMTX1);
	GXSetTexCoordGen(GX_TEXCOORD2, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX2);
	GXSetTexCoordGen(GX_TEXCOORD3, GX_TG_MTX2x4, GX_TG_NRM, GX_IDENTITY);
	GXSetTexCoordGen(GX_TEXCOORD4, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY); // the vertex names TEXMTX1
	GXSetTexCoordGen2(GX_TEXCOORD5, GX_TG_MTX3x4, GX_TG_POS, GX_IDENTITY, GX_TRUE, GX_PTIDENTITY);
	GXSetTexCoordGen(GX_TEXCOORD6, GX_TG_BUMP0, GX_TG_TEXCOORD0, GX_IDENTITY);
	Host_GXVertex xVertex{};
	const f32 afPos[3] = {3, 4, 12}, afNrm[3] = {0.25f, -0.5f, 1};
	for (int i = 0; i < 3; ++i)
		xVertex.m_afPos[i] = afPos[i], xVertex.m_afNrm[i] = afNrm[i];
	xVertex.m_aafTex[0][0] = 0.5f, xVertex.m_aafTex[0][1] = 0.75f;
	xVertex.m_aafTex[1][0] = -1.0f, xVertex.m_aafTex[1][1] = 2.0f;
	for (u8& ruc : xVertex.m_aucTexMtx)
		ruc = HOST_GX_TEXMTX_GEN;
	xVertex.m_aucTexMtx[4] = GX_TEXMTX1;
	Host_GXTexGenVertices(&xVertex, 1, ~0u);
	const f32 aafExpected[8][3] = {{0.5f, 0.75f, 1},	 {-1.5f, 6.25f, 1},		  {4, 6, 15},
								   {0.25f, -0.5f, 1}, {1.5f, 2.5f, 1},			  {3 / 13.0f, 4 / 13.0f, 12 / 13.0f},
								   {0, 0, 1},		 {0, 0, 1}}; // past the generators in use: (0, 0, 1)
	for (int c = 0; c < 8; ++c)
		for (int i = 0; i < 3; ++i)
			EXPECT_FLOAT_EQ(xVertex.m_aafCoord[c][i], aafExpected[c][i]) << "coordinate " << c << " component " << i;
}

// A draw's coordinates that no generator normalises are made with each matrix's rows in lanes, one,
// two (sources of either kind, the second's texture attribute overwritten by the first's coordinate;
// two texture attributes side by side, by matrices of two and three rows) or three of them; they must give each vertex what the vertex-by-vertex generation gives (here made
// by asking for a third, normalised coordinate too), including a vertex naming a texture matrix of its
// own and the vertices of a list.
TEST_F(GXTexGenTest, CoordinatesInLanesMatchVertexByVertex)
{
	const f32 aafMatrix[3][4] = {{0.5f, 0.25f, -1, 0.125f}, {-2, 1.5f, 0.75f, 3}, {0.3f, -0.7f, 1.1f, 2}};
	const f32 aafOwn[3][4] = {{1, 2, 3, 4}, {-1, 0.5f, 0, 1}, {0, 0, 1, 5}};
	GXLoadTexMtxImm(aafMatrix, GX_TEXMTX3, GX_MTX3x4);
	GXLoadTexMtxImm(aafOwn, GX_TEXMTX5, GX_MTX3x4);
	GXSetNumTexGens(3);
	const struct
	{
		GXTexGenType eType0;
		GXTexGenSrc eSrc0;
		GXTexGenType eType1;
		GXTexGenSrc eSrc1;
	} axCases[] = {{GX_TG_MTX2x4, GX_TG_TEX0, GX_TG_MTX2x4, GX_TG_TEX1},
				   {GX_TG_MTX3x4, GX_TG_TEX0, GX_TG_MTX2x4, GX_TG_TEX1},
				   {GX_TG_MTX2x4, GX_TG_TEX0, GX_TG_MTX3x4, GX_TG_TEX1},
				   {GX_TG_MTX3x4, GX_TG_POS, GX_TG_MTX2x4, GX_TG_TEX1},
				   {GX_TG_MTX3x4, GX_TG_NRM, GX_TG_MTX3x4, GX_TG_POS},
				   {GX_TG_MTX2x4, GX_TG_TEX0, GX_TG_MTX2x4, GX_TG_NRM}};
	for (const auto& rxCase : axCases)
	{
		GXSetTexCoordGen(GX_TEXCOORD0, rxCase.eType0, rxCase.eSrc0, GX_TEXMTX3);
		GXSetTexCoordGen(GX_TEXCOORD1, rxCase.eType1, rxCase.eSrc1, GX_IDENTITY);
		GXSetTexCoordGen2(GX_TEXCOORD2, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX3, GX_TRUE, GX_PTIDENTITY);
		// Enough vertices for the stage's blocks of eight, the one naming its own matrix in the third.
		std::vector<Host_GXVertex> axLanes(27);
		for (u32 v = 0; v < axLanes.size(); ++v)
		{
			Host_GXVertex& rxVertex = axLanes[v];
			rxVertex = Host_GXVertex{};
			for (int i = 0; i < 3; ++i)
				rxVertex.m_afPos[i] = 1.5f * v - i, rxVertex.m_afNrm[i] = 0.1f * i - 0.3f * v;
			rxVertex.m_aafTex[0][0] = 0.7f * v, rxVertex.m_aafTex[0][1] = 1.0f / (v + 1);
			rxVertex.m_aafTex[1][0] = 0.3f - v, rxVertex.m_aafTex[1][1] = 2.5f * v;
			for (u8& ruc : rxVertex.m_aucTexMtx)
				ruc = HOST_GX_TEXMTX_GEN;
		}
		axLanes[19].m_aucTexMtx[0] = GX_TEXMTX5;
		std::vector<Host_GXVertex> axOneByOne = axLanes, axPair = axLanes, axThree = axLanes, axListed = axLanes;
		const u32 uCount = static_cast<u32>(axLanes.size());
		Host_GXTexGenVertices(axLanes.data(), uCount, HOST_GX_NEED_TEX0);
		Host_GXTexGenVertices(axPair.data(), uCount, HOST_GX_NEED_TEX0 * 3);
		Host_GXTexGenVertices(axOneByOne.data(), uCount, HOST_GX_NEED_TEX0 * 7);
		const u16 ausList[] = {9, 2, 4, 0, 10, 21, 13, 16, 25, 7, 19};
		Host_GXTexGenVertices(axListed.data(), static_cast<u32>(std::size(ausList)), HOST_GX_NEED_TEX0 * 3, ausList);
		GXSetTexCoordGen2(GX_TEXCOORD2, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX3, GX_FALSE, GX_PTIDENTITY);
		Host_GXTexGenVertices(axThree.data(), uCount, HOST_GX_NEED_TEX0 * 7);
		const size_t uPair = 2 * sizeof(axPair[0].m_aafCoord[0]);
		for (u32 v = 0; v < axLanes.size(); ++v)
		{
			EXPECT_EQ(std::memcmp(axLanes[v].m_aafCoord[0], axOneByOne[v].m_aafCoord[0], sizeof(axLanes[v].m_aafCoord[0])), 0)
				<< "source " << rxCase.eSrc0 << " vertex " << v;
			EXPECT_EQ(std::memcmp(axPair[v].m_aafCoord[0], axOneByOne[v].m_aafCoord[0], uPair), 0)
				<< "pair, sources " << rxCase.eSrc0 << ", " << rxCase.eSrc1 << " vertex " << v;
			EXPECT_EQ(std::memcmp(axThree[v].m_aafCoord[0], axOneByOne[v].m_aafCoord[0], uPair), 0)
				<< "three, sources " << rxCase.eSrc0 << ", " << rxCase.eSrc1 << " vertex " << v;
		}
		for (u32 v = 0; v < axLanes.size(); ++v)
		{
			if (std::find(std::begin(ausList), std::end(ausList), v) != std::end(ausList))
			{
				EXPECT_EQ(std::memcmp(axListed[v].m_aafCoord[0], axOneByOne[v].m_aafCoord[0], uPair), 0) << "listed vertex " << v;
			}
			else
			{
				EXPECT_EQ(axListed[v].m_aafTex[0][0], 0.7f * v) << "vertex " << v << " is not listed";
			}
		}
		if (rxCase.eSrc1 == GX_TG_TEX1)
		{
			EXPECT_FLOAT_EQ(axPair[5].m_aafCoord[1][0], -4.7f);
			EXPECT_FLOAT_EQ(axPair[5].m_aafCoord[1][1], 12.5f);
			EXPECT_FLOAT_EQ(axPair[5].m_aafCoord[1][2], 1.0f);
		}
		if (rxCase.eSrc0 == GX_TG_TEX0) // vertex 19 through its own matrix
		{
			EXPECT_FLOAT_EQ(axLanes[19].m_aafCoord[0][0], 0.7f * 19 + 2.0f / 20.0f + 3.0f + 4.0f);
		}
	}
}

// A 16 x 16 quad over a 4 x 4 texture: each texel covers 4 x 4 pixels.
TEST_F(GXTexGenTest, TexturedQuad)
{
	LoadGrid(GX_CLAMP);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
	GXBegin(GX_QUADS, GX_VTXFMT0, 4);
	const f32 afX[4] = {0, 16, 16, 0}, afY[4] = {0, 0, 16, 16};
	for (int i = 0; i < 4; ++i)
	{
		Vertex(afX[i], afY[i], 0.5f, 0xFFFFFFFFu);
		GXTexCoord2f32(afX[i] / 16, afY[i] / 16);
	}
	GXEnd();
	for (int y = 0; y < 16; y += 3)
		for (int x = 0; x < 16; x += 3)
			EXPECT_EQ(Peek(x, y), Grid(x / 4, y / 4)) << x << "," << y;
}

// Generated from the position through a 3x4 matrix, s = 4 and t = 0.5 over q = 1 + x / 16: the
// rasteriser divides per pixel, u = 16 / (1 + (x + 0.5) / 16) texels, repeated.
TEST_F(GXTexGenTest, ProjectiveCoordinatesDividePerPixel)
{
	LoadGrid(GX_REPEAT);
	const f32 aafProjective[3][4] = {{0, 0, 0, 4}, {0, 0, 0, 0.5f}, {1 / 16.0f, 0, 0, 1}};
	GXLoadTexMtxImm(aafProjective, GX_TEXMTX3, GX_MTX3x4);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX3);
	Rect(0, 0, 16, 1, 0.5f, 0xFFFFFFFFu);
	for (int x = 0; x < 16; ++x)
	{
		const f64 dQ = 1 + (x + 0.5) / 16;
		const u32 uColumn = static_cast<u32>(std::floor(16 / dQ)) % 4, uRow = static_cast<u32>(std::floor(2 / dQ));
		EXPECT_EQ(Peek(x, 0), Grid(uColumn, uRow)) << "x " << x;
	}
}
} // namespace
