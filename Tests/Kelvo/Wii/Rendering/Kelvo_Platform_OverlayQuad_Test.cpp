// Overlay quads drawn: the white texture registered on first use in the persistent group, a texture
// or the white one when there is none or it loaded nothing, a texture bound by the caller (-2), the
// colour sent as RGBA, the alpha test of the NORMAL mode at reference 10, the depth mode restored
// even when nothing could be drawn, and what Render(bool) resets.
#include <gtest/gtest.h>

#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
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

std::vector<u8> Texture(u32 uFormat, u32 uARGB)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 4;
	xImage.m_uFormat = uFormat;
	xImage.m_xTexels = Tool_TileTexels(uFormat, std::vector<u32>(16, uARGB), 4, 4);
	return Tool_WriteTPL({xImage});
}

class Kelvo_Platform_OverlayQuadTest : public ::testing::Test
{
protected:
	Kelvo_Platform_OverlayQuadTest() { m_xDisc.Write("graphics/white_pixel.tpl", Texture(TOOL_TPL_RGB5A3, 0xFFFFFFFF)); }

	// Draws a 10 x 10 quad at (x, 100) in a frame and gives the colour at its centre, as RGB.
	static u32 Draw(f32 x, int iTexture, u32 uColour, KELVO_TRANSLUCENCY_MODE eMode = KELVO_TRANSLUCENCY_OFF,
					bool* pbDrawn = nullptr)
	{
		u32 uARGB = 0;
		Test_Render::Frame([&] {
			Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
			rxQuad.SetRectXY(x, 100, 10, 10);
			rxQuad.SetRectUV(0, 0, 1, 1);
			rxQuad.TextureIndex = iTexture;
			rxQuad.Colour = uColour;
			rxQuad.TranslucencyMode = eMode;
			const bool bDrawn = rxQuad.Render(true);
			if (pbDrawn)
				*pbDrawn = bDrawn;
			GXPeekARGB(u16(x + 5), 105, &uARGB);
		});
		return uARGB & 0xFFFFFF;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};

TEST_F(Kelvo_Platform_OverlayQuadTest, QuadsWithoutATextureDrawWithThePersistentWhitePixel)
{
	EXPECT_EQ(Kelvo_Overlay_Quad::s_iWhiteTexture, -1);
	EXPECT_EQ(Draw(100, -1, 0xFF20C040), 0x20C040u) << "ARGB sent as RGBA";
	const int iWhite = Kelvo_Overlay_Quad::s_iWhiteTexture;
	ASSERT_GE(iWhite, 0);
	EXPECT_EQ(TM::Loaded[iWhite], 1);
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], iWhite);
	TM::Reset();
	EXPECT_EQ(Draw(100, -1, 0xFF804020), 0x804020u);
	EXPECT_EQ(Kelvo_Overlay_Quad::s_iWhiteTexture, iWhite) << "registered once, kept through level resets";

	// A texture that loaded no map falls back to the white pixel too.
	const int iMissing = TM::AddTexture("not on the disc", -1);
	TM::LoadTextures();
	EXPECT_EQ(Draw(200, iMissing, 0xFF102030), 0x102030u);
}

TEST_F(Kelvo_Platform_OverlayQuadTest, ATextureTimesTheColourOrOneTheCallerBound)
{
	m_xDisc.Write("graphics/orange.tpl", Texture(TOOL_TPL_RGBA8, 0xFFFF8000));
	m_xDisc.Write("graphics/blue.tpl", Texture(TOOL_TPL_RGBA8, 0xFF0000FF));
	const int iOrange = TM::AddTexture("orange", -1), iBlue = TM::AddTexture("blue", -1);
	TM::LoadTextures();
	EXPECT_EQ(Draw(100, iOrange, 0xFFFFFFFF), 0xFF8000u);
	EXPECT_EQ(Draw(100, iOrange, 0xFF808080), 0x804100u) << "texture x colour (128 counts as 129/256)";
	// -2: the caller bound map 0 itself; the cache records that it no longer knows the stage.
	u32 uARGB = 0;
	Test_Render::Frame([&] {
		Kelvo_GX_Texture_Management::SetTextureIndex(0, iBlue);
		Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
		rxQuad.SetRectXY(300, 100, 10, 10);
		rxQuad.TextureIndex = Kelvo_Overlay_Quad::kiBoundByCaller;
		rxQuad.Colour = 0xFFFFFFFF;
		rxQuad.Render(true);
		GXPeekARGB(305, 105, &uARGB);
	});
	EXPECT_EQ(uARGB & 0xFFFFFF, 0x0000FFu);
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], -2);
	EXPECT_EQ(Draw(100, iOrange, 0xFFFFFFFF), 0xFF8000u) << "the next request binds again";
}

// NORMAL blends and tests alpha above 10: a colour of alpha 10 is discarded, 11 kept (over black,
// 255 x 11 / 255). The start-up's alpha test reached the hardware with reference 0, so a quad of
// another mode comes first, as in any frame that draws more than one.
TEST_F(Kelvo_Platform_OverlayQuadTest, TheNormalModeDiscardsAlphaUpTo10)
{
	EXPECT_EQ(Draw(100, -1, 0x0AFFFFFF, KELVO_TRANSLUCENCY_OFF), 0xFFFFFFu) << "no test without NORMAL";
	EXPECT_FALSE(Kelvo_Render::CurrentStates.AlphaTest);
	EXPECT_EQ(Draw(100, -1, 0x0AFFFFFF, KELVO_TRANSLUCENCY_NORMAL), 0u);
	EXPECT_EQ(Draw(100, -1, 0x0BFFFFFF, KELVO_TRANSLUCENCY_NORMAL), 0x0B0B0Bu);
	const Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	EXPECT_TRUE(rxStates.AlphaTest);
	EXPECT_EQ(rxStates.m_iAlphaTestRef, 10);
}

TEST_F(Kelvo_Platform_OverlayQuadTest, DepthComesBackOnWhenNothingCouldBeDrawn)
{
	std::remove((m_xDisc.DiscRoot() + "/graphics/white_pixel.tpl").c_str());
	bool bDrawn = true;
	EXPECT_EQ(Draw(100, -1, 0xFFFFFFFF, KELVO_TRANSLUCENCY_OFF, &bDrawn), 0u);
	EXPECT_FALSE(bDrawn);
	const Host_GXPixelRegs& rxPixel = g_xHostGX.m_xPixel;
	EXPECT_EQ(rxPixel.m_ucZEnable, GX_TRUE);
	EXPECT_EQ(rxPixel.m_ucZFunc, GX_LEQUAL);
	EXPECT_EQ(rxPixel.m_ucZUpdate, GX_TRUE);
}

// Render(false) keeps the texture op and both flags for a second draw of the same quad; Render(true)
// resets them.
TEST_F(Kelvo_Platform_OverlayQuadTest, RenderResetsOnlyWhenAsked)
{
	Kelvo_Overlay_Quad xQuad;
	xQuad.SetRectXY(0, 0, 4, 4);
	xQuad.m_eTextureOp = KELVO_TEXTUREOP_MODULATE;
	xQuad.m_bGouraudShaded = true;
	Test_Render::Frame([&] { xQuad.Render(false); });
	EXPECT_EQ(xQuad.m_eTextureOp, KELVO_TEXTUREOP_MODULATE);
	EXPECT_TRUE(xQuad.m_bGouraudShaded);
	EXPECT_TRUE(xQuad.m_bNonRotated);
	Test_Render::Frame([&] { xQuad.Render(true); });
	EXPECT_EQ(xQuad.m_eTextureOp, KELVO_TEXTUREOP_SINGLE_PASS);
	EXPECT_FALSE(xQuad.m_bGouraudShaded);
	EXPECT_FALSE(xQuad.m_bNonRotated);
}
} // namespace
