// Lighting: the diffuse functions (none, signed, clamped), the attenuations (none, spot with angle and
// distance, specular), light masks and sums, the material product, the normal matrix, and the
// distance-attenuation helper; per vertex through the colour stage, and one lit draw end to end.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "Host/GX/Host_GXLightStage.h"
#include "Host/GX/Host_GXSpan.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXLightTest : public GXTestScene
{
protected:
	void SetUp() override
	{
		GXTestScene::SetUp();
		GXSetChanAmbColor(GX_COLOR0A0, GXColor{20, 20, 20, 0});
		GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
		GXInitLightColor(&m_xLight, GXColor{200, 100, 50, 255});
		GXInitLightPos(&m_xLight, 0, 0, 10);
		GXInitLightDir(&m_xLight, 0, 0, -1);
		GXInitLightAttn(&m_xLight, 1, 0, 0, 1, 0, 0);
		Load();
	}

	void Load() { GXLoadLightObjImm(&m_xLight, GX_LIGHT2); }

	static void Channel(GXDiffuseFn eDiff, GXAttnFn eAttn, u32 uMask = GX_LIGHT2)
	{
		GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, uMask, eDiff, eAttn);
		GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
	}

	// The lit colour (0xRRGGBB; alpha apart) of a vertex at a view-space position with a normal.
	static u32 Lit(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, u8 ucPosMtx = 0)
	{
		Host_GXVertex xVertex{};
		const f32 afPos[3] = {x, y, z}, afNrm[3] = {nx, ny, nz};
		for (int i = 0; i < 3; ++i)
			xVertex.m_afView[i] = afPos[i], xVertex.m_afNrm[i] = afNrm[i];
		xVertex.m_ucPosMtx = ucPosMtx;
		Host_GXLightVertices(&xVertex, 1, ~0u);
		const u8* puc = xVertex.m_aaucChan[0];
		s_ucAlpha = puc[3];
		return (u32(puc[0]) << 16) | (u32(puc[1]) << 8) | puc[2];
	}

	GXLightObj m_xLight;
	static inline u8 s_ucAlpha;
};

// Ambient 20 plus the light (200, 100, 50) times the diffuse factor.
TEST_F(GXLightTest, DiffuseFunctions)
{
	const struct
	{
		GXDiffuseFn m_eFn;
		f32 nx, ny, nz;
		u32 m_uRGB;
	} axCases[] = {
		{GX_DF_CLAMP, 0, 0, 1, 0xDC7846},	  // 220, 120, 70
		{GX_DF_CLAMP, 0, 0.6f, 0.8f, 0xB4643C}, // 20 + 0.8 light
		{GX_DF_CLAMP, 0, 0, -1, 0x141414},	  // facing away: ambient
		{GX_DF_SIGN, 0, 0.6f, 0.8f, 0xB4643C},
		{GX_DF_SIGN, 0, -0.2f, -0.1f, 0x000A0F}, // 20 - 20, 20 - 10, 20 - 5
		{GX_DF_NONE, 0, 0, -1, 0xDC7846},		  // the normal does not count
	};
	for (const auto& rxCase : axCases)
	{
		Channel(rxCase.m_eFn, GX_AF_NONE);
		EXPECT_EQ(Lit(0, 0, 0, rxCase.nx, rxCase.ny, rxCase.nz), rxCase.m_uRGB) << "diffuse " << rxCase.m_eFn << " normal "
																			  << rxCase.ny << "," << rxCase.nz;
	}
}

// Spot: the angular term a0 + a1 c + a2 c^2 (c the cosine between the light's direction and the
// way to the vertex) over the distance term k0 + k1 d + k2 d^2.
TEST_F(GXLightTest, SpotAttenuation)
{
	Channel(GX_DF_NONE, GX_AF_SPOT);
	GXInitLightAttn(&m_xLight, 0, 1, 0, 1, 0, 0);
	Load();
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, 1), 0xDC7846u);
	EXPECT_EQ(Lit(10, 0, 0, 0, 0, 1) >> 16, 161u); // 20 + 200 cos 45
	GXInitLightAttn(&m_xLight, -1, 2, 0, 1, 0, 0);	// cut off below cos 60
	Load();
	EXPECT_EQ(Lit(10, 0, 0, 0, 0, 1) >> 16, 103u); // 20 + 200 (2 cos 45 - 1)
	EXPECT_EQ(Lit(30, 0, 0, 0, 0, 1) >> 16, 20u);
	GXInitLightAttn(&m_xLight, 1, 0, 0, 0, 0, 0.02f); // distance 10: 1 / 2
	Load();
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, 1), 0x78462Du); // 20 + (100, 50, 25)
	GXInitLightDistAttn(&m_xLight, 10, 0.5f, GX_DA_STEEP);
	Load();
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, 1), 0x78462Du); // steep: 1 / (1 + d^2 / 100)
}

// Specular: with the light's half-angle vector H from GXInitSpecularDir and the shininess-64
// attenuation (0, 0, 1), (32, 0, -31): c^2 / (32 - 31 c^2) with c = N.H, where N faces the light.
TEST_F(GXLightTest, SpecularAttenuation)
{
	GXInitLightColor(&m_xLight, GXColor{255, 255, 255, 255});
	GXInitSpecularDir(&m_xLight, 0, 0, -1);
	GXInitLightAttn(&m_xLight, 0, 0, 1, 32, 0, -31);
	Load();
	GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
	Channel(GX_DF_NONE, GX_AF_SPEC);
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, 1), 0xFFFFFFu);
	EXPECT_EQ(Lit(0, 0, 0, 0, 0.6f, 0.8f), 0x0D0D0Du); // 255 * 0.64 / 12.16
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, -1), 0u);
	// The half-angle vector of a light from the side: between (1, 0, 0) towards the light and the
	// viewer's (0, 0, 1).
	GXInitSpecularDir(&m_xLight, -1, 0, 0);
	EXPECT_NEAR(m_xLight.m_afDir[0], std::sqrt(0.5f), 1e-6f);
	EXPECT_NEAR(m_xLight.m_afDir[2], std::sqrt(0.5f), 1e-6f);
	EXPECT_GT(m_xLight.m_afPos[0], 1e5f);
}

TEST_F(GXLightTest, MasksSumsMaterialAndAlpha)
{
	GXLightObj xOther = m_xLight;
	GXInitLightColor(&xOther, GXColor{30, 30, 30, 100});
	GXLoadLightObjImm(&xOther, GX_LIGHT5);
	Channel(GX_DF_CLAMP, GX_AF_NONE, GX_LIGHT2 | GX_LIGHT5);
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, 1), 0xFA9664u); // 20 + 200 + 30, 20 + 100 + 30, 20 + 50 + 30
	Channel(GX_DF_CLAMP, GX_AF_NONE, GX_LIGHT5);
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, 1), 0x323232u);
	GXSetChanMatColor(GX_COLOR0A0, GXColor{128, 255, 0, 255});
	Channel(GX_DF_CLAMP, GX_AF_NONE);
	EXPECT_EQ(Lit(0, 0, 0, 0, 0, 1), 0x6E7800u); // (128 * 220 + 127) / 255 = 110
	GXSetChanCtrl(GX_ALPHA0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT5, GX_DF_CLAMP, GX_AF_NONE);
	GXSetChanAmbColor(GX_ALPHA0, GXColor{0, 0, 0, 50});
	GXSetChanMatColor(GX_ALPHA0, GXColor{0, 0, 0, 255});
	Lit(0, 0, 0, 0, 0, 1);
	EXPECT_EQ(s_ucAlpha, 150u); // alpha lit by the lights' alpha
}

// A channel with no lights in its mask: each component is its material source, times its ambient
// source where the channel is enabled, whichever of register and vertex colour each source is; each
// vertex of a draw (past a whole group of four too) and of a list takes its own colour.
TEST_F(GXLightTest, ChannelWithoutLightsIsMaterialTimesAmbient)
{
	// Products of 127 (and 127 + 255 k) sit where a rounding of one more would round up.
	const u8 aucMat[4] = {128, 255, 0, 127}, aucAmb[4] = {20, 60, 255, 1};
	GXSetChanMatColor(GX_COLOR0A0, GXColor{aucMat[0], aucMat[1], aucMat[2], aucMat[3]});
	GXSetChanAmbColor(GX_COLOR0A0, GXColor{aucAmb[0], aucAmb[1], aucAmb[2], aucAmb[3]});
	constexpr u32 kuCount = 7;
	const u8 aaucVertex[kuCount][4] = {{40, 200, 90, 160}, {255, 255, 255, 255}, {0, 1, 254, 128}, {17, 34, 51, 68},
									   {255, 0, 255, 127},	{99, 100, 101, 1},  {3, 250, 7, 245}};
	const u16 ausList[] = {6, 2, 5};
	for (u32 uCase = 0; uCase < 8; ++uCase)
	{
		const bool bEnable = uCase & 1, bAmbVertex = uCase & 2, bMatVertex = uCase & 4;
		const GXColorSrc eAmb = bAmbVertex ? GX_SRC_VTX : GX_SRC_REG, eMat = bMatVertex ? GX_SRC_VTX : GX_SRC_REG;
		GXSetChanCtrl(GX_COLOR0, bEnable, eAmb, eMat, 0, GX_DF_NONE, GX_AF_NONE);
		GXSetChanCtrl(GX_ALPHA0, !bEnable, eAmb, eMat, 0, GX_DF_NONE, GX_AF_NONE);
		Host_GXVertex axVertices[kuCount] = {}, axListed[kuCount] = {};
		for (u32 v = 0; v < kuCount; ++v)
		{
			std::memcpy(axVertices[v].m_aaucColour[0], aaucVertex[v], 4);
			std::memcpy(axListed[v].m_aaucColour[0], aaucVertex[v], 4);
		}
		Host_GXLightVertices(axVertices, kuCount, HOST_GX_NEED_COLOUR0);
		Host_GXLightVertices(axListed, std::size(ausList), HOST_GX_NEED_COLOUR0, ausList);
		for (u32 v = 0; v < kuCount; ++v)
		{
			const bool bListed = std::find(std::begin(ausList), std::end(ausList), v) != std::end(ausList);
			for (u32 i = 0; i < 4; ++i)
			{
				const u32 uMat = bMatVertex ? aaucVertex[v][i] : aucMat[i], uAmb = bAmbVertex ? aaucVertex[v][i] : aucAmb[i];
				const bool bLit = i < 3 ? bEnable : !bEnable;
				const u32 uExpected = bLit ? (uMat * uAmb + 127) / 255 : uMat;
				EXPECT_EQ(axVertices[v].m_aaucChan[0][i], uExpected) << "case " << uCase << " vertex " << v << " component " << i;
				EXPECT_EQ(axListed[v].m_aaucChan[0][i], bListed ? uExpected : 0u) << "case " << uCase << " listed vertex " << v;
			}
		}
	}
}

// The normal goes through the normal matrix of the vertex's position matrix.
TEST_F(GXLightTest, NormalMatrix)
{
	const f32 aafRotateX[3][4] = {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}};
	GXLoadNrmMtxImm(aafRotateX, GX_PNMTX1);
	Channel(GX_DF_CLAMP, GX_AF_NONE);
	EXPECT_EQ(Lit(0, 0, 0, 0, 1, 0, GX_PNMTX1), 0xDC7846u); // (0, 1, 0) turns to (0, 0, 1)
	EXPECT_EQ(Lit(0, 0, 0, 0, 1, 0, GX_PNMTX0), 0x141414u);
}

TEST_F(GXLightTest, DistanceAttenuationFunctions)
{
	const struct
	{
		GXDistAttnFn m_eFn;
		f32 m_fBrightness;
		f32 k0, k1, k2;
	} axCases[] = {
		{GX_DA_GENTLE, 0.5f, 1, 0.5f, 0}, {GX_DA_MEDIUM, 0.5f, 1, 0.25f, 0.125f}, {GX_DA_STEEP, 0.5f, 1, 0, 0.25f},
		{GX_DA_OFF, 0.5f, 1, 0, 0},		  {GX_DA_STEEP, 1.0f, 1, 0, 0}, // brightness 1: none
	};
	for (const auto& rxCase : axCases)
	{
		GXInitLightDistAttn(&m_xLight, 2.0f, rxCase.m_fBrightness, rxCase.m_eFn);
		EXPECT_FLOAT_EQ(m_xLight.m_afK[0], rxCase.k0) << "function " << rxCase.m_eFn;
		EXPECT_FLOAT_EQ(m_xLight.m_afK[1], rxCase.k1) << "function " << rxCase.m_eFn;
		EXPECT_FLOAT_EQ(m_xLight.m_afK[2], rxCase.k2) << "function " << rxCase.m_eFn;
	}
}

// A draw's vertices are lit together, in groups: each comes out as it would lit alone, whether the
// group's vertices share a normal matrix or not, at any place in a group, and through a list that
// names some of them in any order.
TEST_F(GXLightTest, VerticesLitTogetherAsEachAlone)
{
	const f32 aafRotateX[3][4] = {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}};
	GXLoadNrmMtxImm(aafRotateX, GX_PNMTX1);
	GXInitLightAttn(&m_xLight, -1, 2, 0, 1, 0.05f, 0.001f);
	Load();
	GXLightObj xSpecular{};
	GXInitLightColor(&xSpecular, GXColor{255, 255, 255, 200});
	GXInitSpecularDir(&xSpecular, 0.3f, -0.2f, -1);
	GXInitLightAttn(&xSpecular, 0, 0, 1, 32, 0, -31);
	GXLoadLightObjImm(&xSpecular, GX_LIGHT5);
	GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_VTX, GX_SRC_REG, GX_LIGHT2, GX_DF_CLAMP, GX_AF_SPOT);
	GXSetChanCtrl(GX_ALPHA0, GX_TRUE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT5, GX_DF_NONE, GX_AF_SPEC);
	constexpr u32 kuCount = 150; // past two groups of 64; the first 64 share a matrix
	std::vector<Host_GXVertex> axVertices(kuCount);
	u32 uSeed = 11;
	auto Next = [&uSeed](f32 fScale) {
		uSeed = uSeed * 1664525u + 1013904223u;
		return fScale * (f32(uSeed >> 8) / f32(1u << 24) - 0.5f);
	};
	for (u32 v = 0; v < kuCount; ++v)
	{
		Host_GXVertex& rxVertex = axVertices[v];
		rxVertex = Host_GXVertex{};
		for (u32 i = 0; i < 3; ++i)
			rxVertex.m_afView[i] = Next(40.0f), rxVertex.m_afNrm[i] = Next(2.0f);
		for (u32 i = 0; i < 4; ++i)
			rxVertex.m_aaucColour[0][i] = u8(Next(255.0f) + 127.5f);
		rxVertex.m_ucPosMtx = v >= 64 && v % 3 == 0 ? u8(GX_PNMTX1) : u8(GX_PNMTX0);
	}
	axVertices[5].m_afView[0] = 0, axVertices[5].m_afView[1] = 0, axVertices[5].m_afView[2] = 10; // at the light
	auto Alone = [](Host_GXVertex xVertex) {
		Host_GXLightVertices(&xVertex, 1, HOST_GX_NEED_COLOUR0);
		u32 uOut;
		std::memcpy(&uOut, xVertex.m_aaucChan[0], 4);
		return uOut;
	};
	std::vector<u32> auAlone;
	for (const Host_GXVertex& rxVertex : axVertices)
		auAlone.push_back(Alone(rxVertex));
	Host_GXLightVertices(axVertices.data(), kuCount, HOST_GX_NEED_COLOUR0);
	std::vector<u16> ausList;
	for (u32 v = kuCount; v-- > 0;)
		if (v % 4 != 1)
			ausList.push_back(u16(v));
	for (u32 v = 0; v < kuCount; ++v)
	{
		u32 uTogether;
		std::memcpy(&uTogether, axVertices[v].m_aaucChan[0], 4);
		EXPECT_EQ(uTogether, auAlone[v]) << "vertex " << v;
		if (v % 4 != 1)
			std::memset(axVertices[v].m_aaucChan[0], 0, 4);
	}
	Host_GXLightVertices(axVertices.data(), u32(ausList.size()), HOST_GX_NEED_COLOUR0, ausList.data());
	for (u32 v = 0; v < kuCount; ++v)
	{
		u32 uListed;
		std::memcpy(&uListed, axVertices[v].m_aaucChan[0], 4);
		EXPECT_EQ(uListed, auAlone[v]) << "listed vertex " << v;
	}
}

// A strip whose first triangle draws nothing (culled, or of zero area) draws its second as that
// triangle alone does: its vertices, shared with the first or not, are lit (only vertices of
// triangles that draw nothing are left unlit), not left with the colours of an earlier draw.
TEST_F(GXLightTest, StripWhoseFirstTriangleDrawsNothingLightsTheOthersVertices)
{
	GXInitLightPos(&m_xLight, 310, 210, 30);
	GXInitLightAttn(&m_xLight, 1, 0, 0, 1, 0, 0.0004f);
	GXSetChanCtrl(GX_COLOR0A0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT2, GX_DF_NONE, GX_AF_SPOT);
	const struct
	{
		f32 m_fX0, m_fY0; // v0; (v2, v1, v3) faces the viewer
		GXCullMode m_eCull;
	} axCases[] = {{240, 200, GX_CULL_BACK}, {420, 140, GX_CULL_NONE}}; // (v0, v1, v2) faces away; is a line
	for (const auto& rxCase : axCases)
	{
		const f32 afX[4] = {rxCase.m_fX0, 300, 360, 300}, afY[4] = {rxCase.m_fY0, 260, 200, 200};
		auto Draw = [&](GXPrimitive ePrimitive, std::vector<u32> auVertices, GXColor xLight) {
			GXInitLightColor(&m_xLight, xLight);
			Load();
			GXBegin(ePrimitive, GX_VTXFMT0, static_cast<u16>(auVertices.size()));
			for (const u32 v : auVertices)
				Vertex(afX[v], afY[v], 0.5f, 0x000000FFu);
			GXEnd();
		};
		auto Picture = []() {
			std::vector<u32> auPixels;
			for (int y = 200; y < 260; y += 3)
				for (int x = 300; x < 360; x += 3)
					auPixels.push_back(Peek(x, y));
			return auPixels;
		};
		GXSetCullMode(GX_CULL_NONE);
		Draw(GX_TRIANGLESTRIP, {2, 1, 0, 3}, GXColor{0, 255, 0, 255});
		GXSetCullMode(rxCase.m_eCull);
		Draw(GX_TRIANGLESTRIP, {0, 1, 2, 3}, GXColor{255, 80, 0, 255});
		const std::vector<u32> auStrip = Picture();
		Draw(GX_TRIANGLES, {2, 1, 3}, GXColor{255, 80, 0, 255});
		EXPECT_EQ(auStrip, Picture()) << "v0 " << rxCase.m_fX0;
		EXPECT_NE(Peek(305, 205), Peek(350, 205)); // the light shades the triangle
	}
}

// A lit draw of many vertices (whole groups of the transform and a tail) lights each from its own
// place: each point shows the colour it shows drawn alone.
TEST_F(GXLightTest, EachVertexOfALitDrawIsLitFromItsOwnPlace)
{
	GXInitLightPos(&m_xLight, 310, 210, 30);
	GXInitLightAttn(&m_xLight, 1, 0, 0, 1, 0, 0.0004f);
	Load();
	GXSetChanCtrl(GX_COLOR0A0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT2, GX_DF_NONE, GX_AF_SPOT);
	constexpr int kiPoints = 21;
	auto Draw = [](int iFirst, int iCount) {
		GXBegin(GX_POINTS, GX_VTXFMT0, static_cast<u16>(iCount));
		for (int i = iFirst; i < iFirst + iCount; ++i)
			Vertex(250.5f + 7 * i, 150.5f + 5 * (i % 6), 0.5f, 0x000000FFu);
		GXEnd();
	};
	auto Pixel = [](int i) { return Peek(250 + 7 * i, 150 + 5 * (i % 6)); };
	Draw(0, kiPoints);
	std::vector<u32> auTogether;
	for (int i = 0; i < kiPoints; ++i)
		auTogether.push_back(Pixel(i));
	for (int i = 0; i < kiPoints; ++i)
	{
		Draw(i, 1);
		EXPECT_EQ(auTogether[i], Pixel(i)) << "point " << i;
	}
	EXPECT_NE(auTogether[0], auTogether[9]); // the light falls off with distance
}

// A quad drawn with normals facing a far light: the rasterised colour is the lit colour.
TEST_F(GXLightTest, LitDraw)
{
	GXInitLightPos(&m_xLight, 320, 240, 1e6f);
	Load();
	GXSetChanCtrl(GX_COLOR0A0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT2, GX_DF_CLAMP, GX_AF_NONE);
	GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
	GXBegin(GX_QUADS, GX_VTXFMT0, 4);
	const f32 afX[4] = {300, 340, 340, 300}, afY[4] = {220, 220, 260, 260};
	for (int i = 0; i < 4; ++i)
	{
		GXPosition3f32(afX[i], afY[i], 0.5f);
		GXNormal3f32(0, 0, 1);
		GXColor1u32(0x000000FFu);
	}
	GXEnd();
	EXPECT_EQ(Peek(320, 240), 0xFFDC7846u);
}
} // namespace
