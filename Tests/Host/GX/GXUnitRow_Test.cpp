// A full-screen quad over a texture as wide as the screen, moved by whole texels: each pixel samples
// the texel of its column plus the move, read as a run by the span sampler; at the screen's edges
// the columns past the texture go through the wrap. Both evaluators must agree over the frame, and
// the edge pixels show the texel the wrap names. Drawn texel for pixel, a bilinear texture samples
// on texel centres, where the filter weighs one texel: the same run.
#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Tests/Host/GX/GXTevHarness.h"

namespace
{
class GXUnitRowTest : public GXTevHarness
{
protected:
	void TearDown() override { Host_GXSetReferencePath(false); }

	// Column x's texel: red x & 255, green x >> 8, blue 7, alpha 255 - (x & 255).
	static u32 TexelOf(u32 x) { return ((255 - (x & 255)) << 24) | ((x & 255) << 16) | ((x >> 8) << 8) | 7u; }

	void LoadTexture(GXTexWrapMode eWrap, GXTexFilter eFilter = GX_NEAR)
	{
		std::vector<u32> auTexels(640 * 4);
		for (u32 i = 0; i < auTexels.size(); ++i)
			auTexels[i] = TexelOf(i % 640);
		s_aucTexture = Tool_TileTexels(TOOL_TPL_RGBA8, auTexels, 640, 4);
		GXInitTexObj(&m_xObj, s_aucTexture.data(), 640, 4, GX_TF_RGBA8, eWrap, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&m_xObj, eFilter, eFilter, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&m_xObj, GX_TEXMAP0);
	}

	// One stage replacing the pixel by the sample: all four channels, or its alpha alone; the quad
	// fHeight pixels high over the texture's four rows, moved by fMove texels.
	static void DrawMoved(f32 fMove, bool bAlphaOnly, bool bReference, f32 fHeight = 16)
	{
		Host_GXSetReferencePath(bReference);
		const f32 aafMove[3][4] = {{1, 0, 0, fMove / 640.0f}, {0, 1, 0, 0}, {0, 0, 1, 0}};
		GXLoadTexMtxImm(aafMove, GX_TEXMTX0, GX_MTX3x4);
		GXSetNumChans(0);
		GXSetNumTexGens(1);
		GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
		const GXTevColorArg aeAlpha[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXA};
		Stage(GX_TEVSTAGE0, bAlphaOnly ? aeAlpha : REPLACE_C, REPLACE_A);
		GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
		GXClearVtxDesc();
		GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
		GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
		GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
		GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
		const f32 afX[4] = {0, 640, 640, 0}, afY[4] = {0, 0, fHeight, fHeight};
		GXBegin(GX_QUADS, GX_VTXFMT2, 4);
		for (int v = 0; v < 4; ++v)
		{
			GXPosition3f32(afX[v], afY[v], 0.5f);
			GXTexCoord2f32(afX[v] / 640.0f, afY[v] / fHeight);
		}
		GXEnd();
	}

	static std::vector<u32> Frame()
	{
		return std::vector<u32>(&g_xHostGXEfb.m_aauColour[0][0], &g_xHostGXEfb.m_aauColour[0][0] + HOST_GX_EFB_WIDTH * 16);
	}

	static inline std::vector<u8> s_aucTexture;
	GXTexObj m_xObj;
};

TEST_F(GXUnitRowTest, EdgeColumnsWrapAndTheRestReadTheirTexel)
{
	const struct
	{
		GXTexWrapMode m_eWrap;
		s32 m_iMove, m_iX;
		u32 m_uColumn; // the texel column the pixel shows
	} axCases[] = {
		{GX_CLAMP, 2, 639, 639},   {GX_REPEAT, 2, 639, 1},	 {GX_MIRROR, 2, 639, 638}, {GX_MIRROR, 2, 638, 639},
		{GX_CLAMP, -3, 0, 0},	   {GX_REPEAT, -3, 0, 637}, {GX_MIRROR, -3, 0, 2},	   {GX_REPEAT, -3, 3, 0},
		{GX_CLAMP, 0, 639, 639},   {GX_REPEAT, 5, 300, 305},
	};
	for (const auto& rxCase : axCases)
		for (bool bAlphaOnly : {false, true})
		{
			LoadTexture(rxCase.m_eWrap);
			DrawMoved(static_cast<f32>(rxCase.m_iMove), bAlphaOnly, true);
			const std::vector<u32> auReference = Frame();
			DrawMoved(static_cast<f32>(rxCase.m_iMove), bAlphaOnly, false);
			EXPECT_EQ(Frame(), auReference) << "wrap " << rxCase.m_eWrap << " move " << rxCase.m_iMove << " alpha only " << bAlphaOnly;
			const u32 uTexel = TexelOf(rxCase.m_uColumn), uAlpha = uTexel >> 24;
			const u32 uExpected = bAlphaOnly ? uAlpha * 0x010101u : uTexel & 0xFFFFFFu;
			EXPECT_EQ(Peek(rxCase.m_iX, 8) & 0xFFFFFFu, uExpected)
				<< "wrap " << rxCase.m_eWrap << " move " << rxCase.m_iMove << " x " << rxCase.m_iX << " alpha only " << bAlphaOnly;
		}
}
// Bilinear, texel for pixel: moved by whole texels every sample lies on a texel centre and shows its
// texel; moved by half a texel each is the mean of two neighbours (the lerp path). Both ways the
// evaluators agree.
TEST_F(GXUnitRowTest, BilinearTexelForPixelShowsEachTexelAndHalfwayTheMean)
{
	for (f32 fMove : {0.0f, 3.0f, -2.0f, 0.5f})
		for (bool bAlphaOnly : {false, true})
		{
			LoadTexture(GX_CLAMP, GX_LINEAR);
			DrawMoved(fMove, bAlphaOnly, true, 4);
			const std::vector<u32> auReference = Frame();
			DrawMoved(fMove, bAlphaOnly, false, 4);
			EXPECT_EQ(Frame(), auReference) << "move " << fMove << " alpha only " << bAlphaOnly;
			const u32 uX = 300, uLeft = TexelOf(uX + static_cast<u32>(fMove)), uRight = TexelOf(uX + static_cast<u32>(fMove) + 1);
			const u32 uRed = fMove == 0.5f ? (((uLeft >> 16) & 255) + ((uRight >> 16) & 255) + 1) / 2 : (uLeft >> 16) & 255;
			if (!bAlphaOnly)
			{
				EXPECT_EQ((Peek(static_cast<int>(uX), 2) >> 16) & 255, uRed) << "move " << fMove;
			}
		}
}
} // namespace
