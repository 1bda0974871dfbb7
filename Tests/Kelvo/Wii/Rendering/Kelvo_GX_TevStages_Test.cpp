// The default combiner stages of a material, by the pixels they give: the six cases of the maps
// bound and the material's flag bits, a first stage after another, and the texture animation's offset
// in texture matrix 0.
//
// A quad lit by the vertex colour (64, 32, 96, alpha 96) draws over the cleared (black) frame. The
// texture is (200, 100, 40, alpha 80); the two-image texture's second image is an I8 of 192 (alpha
// 192). The values follow the combiner's rule: a lerp input c counts 255 as 256, d + ((256 - c) a +
// c b) / 256 rounded, doubled by scale 2; the blend (src a + dst (255 - a) + 127) / 255.
#include <gtest/gtest.h>

#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationOutput.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Texture_Management TM;

constexpr u32 kuTexture = 0x50C86428;	  // A 80, R 200, G 100, B 40
constexpr u32 kuVertexRGBA = 0x40206060; // R 64, G 32, B 96, A 96

Tool_TPLImage Image(u32 uFormat, const std::vector<u32>& auTexels, u16 usWidth, u16 usHeight)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = usWidth;
	xImage.m_usHeight = usHeight;
	xImage.m_uFormat = uFormat;
	xImage.m_uMinFilter = xImage.m_uMagFilter = 0; // nearest
	xImage.m_xTexels = Tool_TileTexels(uFormat, auTexels, usWidth, usHeight);
	return xImage;
}

class Kelvo_GX_TevStagesTest : public ::testing::Test
{
protected:
	Kelvo_GX_TevStagesTest()
	{
		m_xDisc.Write("graphics/plain.tpl", Tool_WriteTPL({Image(TOOL_TPL_RGBA8, std::vector<u32>(16, kuTexture), 4, 4)}));
		m_xDisc.Write("graphics/pair.tpl", Tool_WriteTPL({Image(TOOL_TPL_RGBA8, std::vector<u32>(16, kuTexture), 4, 4),
														  Image(TOOL_TPL_I8, std::vector<u32>(16, 0xFFC0C0C0), 4, 4)}));
		m_xDisc.Write("graphics/stripes.tpl", Tool_WriteTPL({Image(TOOL_TPL_RGBA8, {0xFFFF0000, 0xFF00FF00}, 2, 1)}));
		m_iPlain = TM::AddTexture("plain", -1);
		m_iPair = TM::AddTexture("pair", -1);
		m_iStripes = TM::AddTexture("stripes", -1);
		TM::LoadTextures();
	}

	// Binds the texture (-1: none), sets the stages and draws a 20 x 20 quad at (100, 100); the colour
	// at (105, 105).
	static u32 Draw(int iTexture, u32 uFlags, u32 uFirstStage = 0, const Kelvo_TextureAnimationOutput* pxAnim = nullptr,
					u32 uVertexRGBA = kuVertexRGBA)
	{
		u32 uARGB = 0;
		Test_Render::Frame([&] {
			Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
			rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
			rxStates.RequestAlphaTest(false, 10);
			Kelvo_GX::SetZBufferMode(false, KELVO_ZBUFFERCMP_ALWAYS, false);
			Kelvo_GX::Set3DProjection(false, true);
			Kelvo_GX_Texture_Management::SetTextureIndex(0, iTexture);
			// A first stage of the test's own leaves (50, 50, 50) in PREV.
			GXSetTevColor(GX_TEVREG0, GXColor{50, 50, 50, 50});
			GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
			GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
			GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
			Kelvo_GX::InitialiseTevStages(uFlags, uFirstStage, 0, pxAnim);
			GXSetNumChans(1);
			GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
			GXClearVtxDesc();
			GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
			GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
			GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
			const f32 afX[4] = {100, 120, 120, 100}, afY[4] = {100, 100, 120, 120}, afS[4] = {0, 1, 1, 0}, afT[4] = {0, 0, 1, 1};
			GXBegin(GX_QUADS, GX_VTXFMT2, 4);
			for (int i = 0; i < 4; ++i)
			{
				GXPosition2f32(afX[i], afY[i]);
				GXColor1u32(uVertexRGBA);
				GXTexCoord2f32(afS[i], afT[i]);
			}
			GXEnd();
			GXPeekARGB(105, 105, &uARGB);
		});
		return uARGB & 0xFFFFFF;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	int m_iPlain = -1, m_iPair = -1, m_iStripes = -1;
};

TEST_F(Kelvo_GX_TevStagesTest, TheSixCasesOfMapsAndFlags)
{
	struct Case
	{
		const char* m_szCase;
		bool m_bPair;
		int m_iMaps;
		u32 m_uFlags;
		u32 m_uRGB;
		bool m_bAlphaTested;
		u8 m_ucStages;
	};
	const Case axCases[] = {
		// twice the vertex colour
		{"no map", false, 0, 0x3, 0x8040C0, false, 1},
		// (vertex + half the alpha map's 192) x texture x 2: (161, 129, 193) then (253, 101, 60)
		{"bit 0, two maps", true, 2, 0x3, 0xFD653C, false, 2},
		// texture x vertex x 2 = (100, 25, 30), then plus the texture: (255, 125, 70)
		{"bit 0, one map", false, 1, 0x1, 0xFF7D46, false, 2},
		// (100, 25, 30) at the alpha map's 192 x the vertex alpha 96 = 72, over black
		{"bit 1, two maps", true, 2, 0x2, 0x1C0708, true, 2},
		// (100, 25, 30) at the texture's alpha 80, over black
		{"bit 1, one map", false, 1, 0x2, 0x1F0809, true, 1},
		{"neither", false, 1, 0x0, 0x64191E, false, 1},
	};
	for (const Case& rxCase : axCases)
	{
		const int iTexture = rxCase.m_iMaps == 0 ? -1 : rxCase.m_bPair ? m_iPair : m_iPlain;
		EXPECT_EQ(Draw(iTexture, rxCase.m_uFlags), rxCase.m_uRGB) << rxCase.m_szCase;
		EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, rxCase.m_iMaps) << rxCase.m_szCase;
		EXPECT_EQ(g_xHostGX.m_xTev.m_ucNumStages, rxCase.m_ucStages) << rxCase.m_szCase;
		const Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
		if (rxCase.m_iMaps == 0)
			continue; // the alpha test is left as it was
		EXPECT_EQ(rxStates.AlphaTest, rxCase.m_bAlphaTested) << rxCase.m_szCase;
		EXPECT_EQ(rxStates.m_iAlphaTestRef, 10);
		EXPECT_EQ(rxStates.TranslucencyMode, rxCase.m_bAlphaTested ? KELVO_TRANSLUCENCY_NORMAL : KELVO_TRANSLUCENCY_OFF)
			<< rxCase.m_szCase;
	}
}

// From a later first stage the texture multiplies what the stages before left: (50, 50, 50) x
// (200, 100, 40) x 2; the generators are the index given plus one.
TEST_F(Kelvo_GX_TevStagesTest, ALaterFirstStageTakesThePreviousColour)
{
	EXPECT_EQ(Draw(m_iPlain, 0, 1), 0x4E2710u);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucNumStages, 2);
	Kelvo_GX::InitialiseTevStages(0, 0, 2, nullptr);
	EXPECT_EQ(g_xHostGX.m_xTex.m_ucNumTexGens, 3);
}

// A red texel and a green one side by side: moved half the texture along u, the quad's left half
// shows the green one (the right stays green, clamped).
TEST_F(Kelvo_GX_TevStagesTest, TheAnimationOffsetMovesTextureCoordinate0)
{
	const u32 uGrey = 0x80808080;
	EXPECT_EQ(Draw(m_iStripes, 0, 0, nullptr, uGrey), 0xFF0000u);
	const Kelvo_TextureAnimationOutput xMoved{0.5f, 0.0f};
	EXPECT_EQ(Draw(m_iStripes, 0, 0, &xMoved, uGrey), 0x00FF00u);
	EXPECT_EQ(Draw(m_iStripes, 0, 0, nullptr, uGrey), 0xFF0000u) << "no offset: the identity again";
}
} // namespace
