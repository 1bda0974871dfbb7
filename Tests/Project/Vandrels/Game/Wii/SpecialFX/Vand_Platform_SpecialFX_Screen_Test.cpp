// The game look's screen passes: what start-up builds (buffers, palette, depth-fade table, matrices,
// variables) and the post-process on small coded frames the tests draw themselves (quads of chosen
// codes at chosen view distances, then the pass), read back from the frame buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXTexCache.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
// A quad of one code (0xRRGGBB: palette index, tag, line id and flag) over pixels [x0, x1) x [y0, y1)
// at a view distance, through a perspective of near plane 0.25 and far plane 2000 (the depth-fade
// table's).
struct CodedQuad
{
	int x0, y0, x1, y1;
	f32 fDistance;
	u32 uCode;
};

constexpr f32 kfNear = 0.25f, kfFar = 2000.0f;

void DrawQuads(const std::vector<CodedQuad>& axQuads)
{
	const f32 aafProjection[4][4] = {{1, 0, 0, 0},
									 {0, 1, 0, 0},
									 {0, 0, -kfNear / (kfFar - kfNear), -kfFar * kfNear / (kfFar - kfNear)},
									 {0, 0, -1, 0}};
	// The engine's projection state 3D, as the world's draw leaves it, then the test's own projection.
	Kelvo_GX::Set3DProjection(true, true);
	GXSetProjection(aafProjection, GX_PERSPECTIVE);
	GXSetViewport(0, 0, 640, 480, 0, 1);
	GXSetScissor(0, 0, 640, 480);
	f32 aafIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
	GXLoadPosMtxImm(aafIdentity, GX_PNMTX0);
	GXSetCurrentMtx(GX_PNMTX0);
	GXSetCullMode(GX_CULL_NONE);
	GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
	GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_NOOP);
	GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
	GXSetNumChans(1);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetNumTexGens(0);
	GXSetNumIndStages(0);
	GXSetNumTevStages(1);
	GXSetTevDirect(GX_TEVSTAGE0);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	for (const CodedQuad& q : axQuads)
	{
		const f32 d = q.fDistance;
		auto X = [d](int px) { return (f32(px) - 320.0f) * d / 320.0f; };
		auto Y = [d](int py) { return (240.0f - f32(py)) * d / 240.0f; };
		GXBegin(GX_QUADS, GX_VTXFMT7, 4);
		for (const auto& [px, py] : {std::pair{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}})
		{
			GXPosition3f32(X(px), Y(py), -d);
			GXColor1u32(q.uCode << 8 | 0xFF);
		}
		GXEnd();
	}
}

u32 Pixel(int x, int y)
{
	u32 uARGB = 0;
	GXPeekARGB(u16(x), u16(y), &uARGB);
	return uARGB & 0xFFFFFF;
}

// A palette entry as the RGB565 palette gives it back: each field's top bits repeated below it.
u32 PaletteColour(u32 i)
{
	const u32 c = Vand_PaletteEntry565(i), r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
	return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

bool PlatformSpecialFXScreenNear(u32 uRGB, u32 uExpected, int iTolerance = 2)
{
	for (int s = 0; s < 24; s += 8)
	{
		const int d = int((uRGB >> s) & 0xFF) - int((uExpected >> s) & 0xFF);
		if (d > iTolerance || d < -iTolerance)
			return false;
	}
	return true;
}

// Codes: palette index 0x13, tag 0x21 or 0x22, line id in blue's bits 4-6, flag 4 (plain), 15
// (masked) or 0 (glowing).
constexpr u32 kuIndex = 0x13;
constexpr u32 Code(u32 uIndex, u32 uTag, u32 uBlue) { return uIndex << 16 | uTag << 8 | uBlue; }

class Vand_Platform_SpecialFX_ScreenTest : public ::testing::Test
{
protected:
	Vand_Platform_SpecialFX_ScreenTest()
	{
		m_xDisc.Write("graphics/gradientgb.tpl", Tool_WriteGradientGBTPL());
		Vand_SpecialFX::Initialise();
		Test_Render::Frame([] {}); // the display copy's clear: the frame starts as the clear code
	}
	~Vand_Platform_SpecialFX_ScreenTest() override
	{
		Vand_SpecialFX::Shutdown();
		s_bDisableSecondPass = s_bShowOutlineMask = s_bDebugRenderLines = s_bShowGlowMask = false;
		s_bDepthFadeLines = s_bMaskLines = true;
		s_fGlowIntensity = s_fGlowBlurAmount = 2.0f;
		s_uMaskThreshold = 128;
	}

	// The pixels at the points after the quads and the post-process, in one frame.
	static std::vector<u32> After(const std::vector<CodedQuad>& axQuads, const std::vector<std::pair<int, int>>& axPoints)
	{
		std::vector<u32> auPixels;
		Test_Render::Frame([&] {
			DrawQuads(axQuads);
			Vand_SpecialFX::Platform_RenderLines();
			for (const auto& [x, y] : axPoints)
				auPixels.push_back(Pixel(x, y));
		});
		return auPixels;
	}

	// The whole frame buffer, then the halved glow texture's words, after the quads and the
	// post-process drawn whole or in parts.
	static std::vector<u32> Passes(const std::vector<CodedQuad>& axQuads, bool bWhole)
	{
		g_bScreenPassesWhole = bWhole;
		std::vector<u32> auOut;
		Test_Render::Frame([&] {
			DrawQuads(axQuads);
			Vand_SpecialFX::Platform_RenderLines();
			for (int y = 0; y < 480; ++y)
				for (int x = 0; x < 640; ++x)
				{
					u32 uARGB = 0;
					GXPeekARGB(u16(x), u16(y), &uARGB);
					auOut.push_back(uARGB);
				}
			for (u32 i = 0; i < kuGlowTextureWords * 4; i += 4)
				auOut.push_back(Kelvo_Endian::Load<u32>(g_pucGlowBuffer + i));
		});
		g_bScreenPassesWhole = false;
		return auOut;
	}
	static constexpr u32 kuGlowTextureWords = 320 * 240 * 2 / 4;

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};

TEST_F(Vand_Platform_SpecialFX_ScreenTest, StartUpBuildsBuffersPaletteTableAndMatrices)
{
	// The six buffers, 32-byte aligned and zeroed (the green/blue one at four bytes a texel).
	const std::pair<const void*, u32> axBuffers[] = {{g_pcRBuffer, 0x4B000},	 {g_puRGBABuffer, 0x12C000}, {g_pusZBuffer, 0x96000},
													 {g_pucGlowBuffer, 0x25800}, {g_pucZMappingBuffer, 0}, {g_pusVandrelsPaletteBuffer, 0}};
	for (const auto& [p, uBytes] : axBuffers)
	{
		ASSERT_NE(p, nullptr);
		EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 32, 0u);
		const u8* puc = static_cast<const u8*>(p);
		u32 uNonZero = 0;
		for (u32 i = 0; i < uBytes; ++i)
			uNonZero += puc[i] != 0;
		EXPECT_EQ(uNonZero, 0u) << uBytes;
	}
	// The palette into RGB565 by the conversion, big-endian in the TLUT's buffer.
	const std::pair<u32, u16> axEntries[] = {{0, 0x0000}, {1, 0x18C3}, {11, 0xFFFF}, {16, 0x01EE}, {211, 0xE12B}, {255, 0xFFFF}};
	for (const auto& [i, us565] : axEntries)
	{
		EXPECT_EQ(Vand_PaletteEntry565(i), us565) << i;
		EXPECT_EQ(Kelvo_Endian::Load<u16>(reinterpret_cast<const u8*>(g_pusVandrelsPaletteBuffer + i)), us565) << i;
	}
	// The depth-fade table: 0 up to 37,687, 1 from 37,688, 252 at 65,433 and 255 from 65,434; texel
	// (x, y) of the I8 tiles for depth 256 y + x.
	const std::pair<u32, u8> axDepths[] = {{0, 0}, {37687, 0}, {37688, 1}, {65433, 252}, {65434, 255}, {65535, 255}};
	for (const auto& [z, ucFade] : axDepths)
	{
		EXPECT_EQ(Vand_DepthFade(u16(z)), ucFade) << z;
		const u32 x = z % 256, y = z / 256;
		EXPECT_EQ(g_pucZMappingBuffer[((y / 4) * 32 + x / 8) * 32 + (y % 4) * 8 + x % 8], ucFade) << z;
	}
	// The neighbour and blur matrices: w = 2 / 640 along S, then along T (also over 640).
	EXPECT_FLOAT_EQ(g_xTexMtx1[0][3], 1.0f / 640.0f);
	EXPECT_FLOAT_EQ(g_xTexMtx2[1][3], 1.0f / 480.0f);
	EXPECT_FLOAT_EQ(g_xTexBlurs[3][0][3], -4.0f / 640.0f);
	EXPECT_FLOAT_EQ(g_xTexBlurs[10][1][3], 6.0f / 640.0f);
	EXPECT_FLOAT_EQ(g_xTexBlurs[10][0][3], 0.0f);

	// The console refuses values past the variables' ranges: the passes never see them.
	EXPECT_FALSE(Test_Render::Console("Rendering.MaskThreshold 300"));
	EXPECT_EQ(s_uMaskThreshold, 128u);
	EXPECT_FALSE(Test_Render::Console("Rendering.GlowIntensity 9"));
	EXPECT_EQ(s_fGlowIntensity, 2.0f);
	EXPECT_FALSE(Test_Render::Console("Rendering.GlowBlurAmount 0"));
	EXPECT_EQ(s_fGlowBlurAmount, 2.0f);
	EXPECT_TRUE(Test_Render::Console("Rendering.MaskThreshold 255"));
	EXPECT_EQ(s_uMaskThreshold, 255u);
	EXPECT_TRUE(Test_Render::Console("Rendering.ForceFadeOutFlag 0"));
	EXPECT_FALSE(s_bForceFadeOutFlag);
	EXPECT_TRUE(Test_Render::Console("Rendering.DisableTranslucentObjects 1"));
	EXPECT_TRUE(s_bDisableTranslucentObjects);
	s_bForceFadeOutFlag = true;
	s_bDisableTranslucentObjects = false;

	// Shutdown releases each buffer once; again, nothing.
	Vand_SpecialFX::Shutdown();
	EXPECT_EQ(g_pcRBuffer, nullptr);
	EXPECT_EQ(g_pusVandrelsPaletteBuffer, nullptr);
	Vand_SpecialFX::Shutdown();
	s_fGlowBlurAmount = 2.0f;
	Vand_SpecialFX::Initialise();
}

TEST_F(Vand_Platform_SpecialFX_ScreenTest, InkLinesWhereTagsChange)
{
	const u32 kuA = Code(kuIndex, 0x21, 0x04);
	// Nothing drawn: palette index 0, black, and no line anywhere.
	for (u32 u : After({}, {{0, 0}, {320, 240}, {639, 479}, {100, 300}}))
		EXPECT_EQ(u, 0u);

	// Quad A, and over its lower right part a nearer quad of another code: a black line one pixel wide
	// on the left and upper side of each boundary (where the right or lower neighbour differs), the
	// palette colour elsewhere.
	struct Case
	{
		const char* m_szWhat;
		u32 m_uOther;
		bool m_bLine;
	};
	const Case axCases[] = {
		{"one bit of green", Code(kuIndex, 0x23, 0x04), true},
		{"the line id", Code(kuIndex, 0x21, 0x14), true},
		{"the flag alone", Code(kuIndex, 0x21, 0x0F), false},
		{"the palette index alone", Code(0xD5, 0x21, 0x04), false},
	};
	const u32 uColour = PaletteColour(kuIndex);
	for (const Case& c : axCases)
	{
		const std::vector<u32> au = After({{100, 100, 300, 300, 2.0f, kuA}, {200, 200, 300, 300, 1.0f, c.m_uOther}},
										  {{199, 250}, {250, 199}, {198, 250}, {250, 198}, {200, 250}, {250, 200}, {99, 150}, {100, 150}});
		// A line close to the camera: black but for the depth fade's first steps.
		const u32 uLine = c.m_bLine ? 0u : uColour;
		EXPECT_TRUE(PlatformSpecialFXScreenNear(au[0], uLine, 3)) << c.m_szWhat << " left of the boundary " << std::hex << au[0];
		EXPECT_TRUE(PlatformSpecialFXScreenNear(au[1], uLine, 3)) << c.m_szWhat << " above it " << std::hex << au[1];
		EXPECT_EQ(au[2], uColour) << c.m_szWhat;
		EXPECT_EQ(au[3], uColour) << c.m_szWhat;
		EXPECT_EQ(au[4], PaletteColour(c.m_uOther >> 16)) << c.m_szWhat << " right of it";
		EXPECT_EQ(au[5], PaletteColour(c.m_uOther >> 16)) << c.m_szWhat << " below it";
		EXPECT_EQ(au[6], 0u) << "the background left of A: a line on black";
		EXPECT_EQ(au[7], uColour);
	}

	// With the second pass off: the colours and no line.
	s_bDisableSecondPass = true;
	const std::vector<u32> au = After({{100, 100, 300, 300, 2.0f, kuA}, {200, 200, 300, 300, 1.0f, Code(kuIndex, 0x23, 0x04)}},
									  {{199, 250}, {250, 199}});
	EXPECT_EQ(au, (std::vector<u32>{uColour, uColour}));
}

TEST_F(Vand_Platform_SpecialFX_ScreenTest, LinesFadeWithDistance)
{
	// The boundary between two quads side by side at view distance d: the line pixel's colour against
	// the colour beside it. Index 11 is white.
	auto Line = [](f32 d) {
		const std::vector<u32> au = After({{100, 100, 200, 200, d, Code(11, 0x21, 0x04)}, {200, 100, 300, 200, d, Code(11, 0x31, 0x04)}},
										  {{199, 150}, {198, 150}});
		return au;
	};
	const std::vector<u32> auNear = Line(1.0f), auMiddle = Line(75.0f), auFar = Line(150.0f);
	EXPECT_TRUE(PlatformSpecialFXScreenNear(auNear[0], 0x000000)) << std::hex << auNear[0];
	EXPECT_TRUE(PlatformSpecialFXScreenNear(auMiddle[0], 0x7F7F7F, 3)) << std::hex << auMiddle[0];
	EXPECT_EQ(auFar[0], auFar[1]) << "gone at 150";
	EXPECT_EQ(auFar[1], 0xFFFFFFu);
	s_bDepthFadeLines = false;
	EXPECT_EQ(Line(150.0f)[0], 0u) << "without the fade, black at 150";
}

TEST_F(Vand_Platform_SpecialFX_ScreenTest, PaletteColoursAndGlow)
{
	// Chosen indices show their palette colours.
	const u32 auIndices[] = {1, 0x13, 0x55, 0xD5, 0xF3};
	std::vector<CodedQuad> axQuads;
	std::vector<std::pair<int, int>> axPoints;
	for (u32 i = 0; i < 5; ++i)
	{
		axQuads.push_back({20 + 100 * int(i), 20, 100 + 100 * int(i), 100, 2.0f, Code(auIndices[i], 0x21, 0x04)});
		axPoints.push_back({60 + 100 * int(i), 60});
	}
	const std::vector<u32> auColours = After(axQuads, axPoints);
	for (u32 i = 0; i < 5; ++i)
		EXPECT_EQ(auColours[i], PaletteColour(auIndices[i])) << auIndices[i];

	// A glowing quad (flag 0, tag 0) before a plain backdrop, both near the camera (the glow fades with
	// the depth of the pixel it lands on, so none reaches the far background): a halo on the backdrop
	// beside it, none at intensity 0; the second pass off keeps the glow.
	const u32 uBackdrop = PaletteColour(1);
	const std::vector<CodedQuad> axGlowing = {{100, 100, 400, 400, 3.0f, Code(1, 0x21, 0x04)},
											  {200, 200, 300, 300, 2.0f, Code(0x13, 0x00, 0x10)}};
	const std::vector<std::pair<int, int>> axBeside = {{302, 250}, {250, 302}, {390, 250}, {450, 250}};
	const std::vector<u32> auHalo = After(axGlowing, axBeside);
	EXPECT_GT(auHalo[0] & 0xFF, (uBackdrop & 0xFF) + 0x10) << std::hex << auHalo[0];
	EXPECT_GT(auHalo[1] & 0xFF, (uBackdrop & 0xFF) + 0x10) << std::hex << auHalo[1];
	EXPECT_EQ(auHalo[2], uBackdrop) << "away from it, the backdrop's colour";
	EXPECT_EQ(auHalo[3], 0u) << "the far background, black";
	s_bDisableSecondPass = true;
	EXPECT_EQ(After(axGlowing, axBeside), auHalo);
	s_bDisableSecondPass = false;
	s_fGlowIntensity = 0.0f;
	EXPECT_EQ(After(axGlowing, axBeside), (std::vector<u32>{uBackdrop, uBackdrop, uBackdrop, 0}));
	s_fGlowIntensity = 2.0f;

	// The blur follows "Rendering.GlowBlurAmount" as it was at start-up only.
	const std::vector<std::pair<int, int>> axRow = {{301, 250}, {303, 250}, {305, 250}, {309, 250}, {313, 250}};
	const std::vector<u32> auBefore = After(axGlowing, axRow);
	s_fGlowBlurAmount = 6.0f;
	EXPECT_EQ(After(axGlowing, axRow), auBefore) << "no change before a restart";
	Vand_SpecialFX::Shutdown();
	Vand_SpecialFX::Initialise();
	EXPECT_NE(After(axGlowing, axRow), auBefore) << "a wider blur after it";
}
// The glow mask, ink lines and glow composite drawn only where their taps reach glow or a change of
// texel give the picture and the halved glow texture of the whole passes, bit for bit: glow and edges
// at the screen's corners, on the rows either side of a band's edge, single pixels, spots just nearer
// and just farther apart than a run's join (128 columns past the taps' reach), tags that differ only in the flag (no line), blues with
// the top bit set (read as opaque: red from bits 2-6, 0 glowing for 0x83, not for 0x90), none at all
// and everywhere (the cleared frame), at blurs from one texel to wider than the screen; the outline
// mask shown.
TEST_F(Vand_Platform_SpecialFX_ScreenTest, ScreenPassesInPartsGiveTheWholePasses)
{
	const u32 uPlain = Code(kuIndex, 0x21, 0x04), uGlowing = Code(0x55, 0x00, 0x10);
	const CodedQuad xBackdrop{0, 0, 640, 480, 3.0f, uPlain};
	auto Glow = [uGlowing](int x, int y, int w, int h) { return CodedQuad{x, y, x + w, y + h, 2.0f, uGlowing}; };
	const std::vector<std::vector<CodedQuad>> aaxFrames = {
		{},
		{xBackdrop},
		{xBackdrop, Glow(0, 0, 2, 2), Glow(638, 478, 2, 2), Glow(638, 0, 2, 2), Glow(0, 478, 2, 2)},
		{xBackdrop, Glow(100, 7, 20, 1), Glow(300, 8, 6, 1), Glow(500, 15, 3, 2), Glow(200, 240, 1, 1), Glow(420, 463, 1, 1)},
		{xBackdrop, Glow(40, 100, 10, 30), Glow(190, 100, 4, 30), Glow(344, 104, 4, 30), Glow(300, 200, 200, 120)},
		{xBackdrop, {0, 300, 640, 301, 2.0f, Code(kuIndex, 0x22, 0x04)}, {600, 0, 640, 480, 2.5f, Code(kuIndex, 0x21, 0x0F)},
		 {639, 100, 640, 200, 2.0f, Code(kuIndex, 0x22, 0x24)}, {100, 479, 300, 480, 2.0f, Code(kuIndex, 0x22, 0x04)},
		 {50, 50, 58, 58, 2.0f, Code(kuIndex, 0x21, 0x05)}, {95, 23, 96, 24, 2.0f, Code(kuIndex, 0x23, 0x04)}},
		{xBackdrop, {200, 100, 204, 104, 2.0f, Code(0x55, 0x00, 0x83)}, {400, 300, 404, 304, 2.0f, Code(0x55, 0x00, 0x90)}},
	};
	auto Run = Passes;
	for (const f32 fBlur : {1.0f, 2.0f, 300.0f})
	{
		s_fGlowBlurAmount = fBlur;
		Vand_SpecialFX::Shutdown();
		Vand_SpecialFX::Initialise();
		for (size_t f = 0; f < aaxFrames.size(); ++f)
		{
			const std::vector<u32> auWhole = Run(aaxFrames[f], true), auParts = Run(aaxFrames[f], false);
			size_t uFirst = 0;
			while (uFirst < auWhole.size() && auWhole[uFirst] == auParts[uFirst])
				++uFirst;
			EXPECT_EQ(uFirst, auWhole.size()) << "blur " << fBlur << ", frame " << f << ": first difference at word " << uFirst;
		}
	}
	s_bShowOutlineMask = true;
	EXPECT_EQ(Run(aaxFrames[5], false), Run(aaxFrames[5], true)) << "the outline mask shown";
	s_bShowOutlineMask = false;
	// The frames glow where they should, so the comparison covers both kinds of pixel: the spots' halo
	// on the backdrop beside them.
	s_fGlowBlurAmount = 2.0f;
	Vand_SpecialFX::Shutdown();
	Vand_SpecialFX::Initialise();
	const std::vector<u32> auSpots = Run(aaxFrames[4], false);
	EXPECT_NE(auSpots[250 * 640 + 502] & 0xFFFFFF, PaletteColour(kuIndex)) << "a halo beside the large spot";
	EXPECT_EQ(auSpots[400 * 640 + 600] & 0xFFFFFF, PaletteColour(kuIndex)) << "none far from it";
}

// A frame where nothing glows zeroes the glow texture instead of drawing and copying a black mask: in
// parts, frames without glow and with it, one after the other, give the pictures and glow textures of
// the whole passes (the texture zeroed again after a copy wrote glow into it, and left as it is while
// it stays zero), and the texture cache reads the zeroed texture anew.
TEST_F(Vand_Platform_SpecialFX_ScreenTest, FramesWithoutGlowZeroTheGlowTexture)
{
	const CodedQuad xBackdrop{0, 0, 640, 480, 3.0f, Code(kuIndex, 0x21, 0x04)};
	const std::vector<CodedQuad> axPlain = {xBackdrop}, axGlowing = {xBackdrop, {300, 200, 340, 240, 2.0f, Code(0x55, 0x00, 0x10)}};
	const std::vector<u32> auPlain = Passes(axPlain, true), auGlowing = Passes(axGlowing, true);
	auto GlowTexture = [](const std::vector<u32>& au) { return std::vector<u32>(au.end() - kuGlowTextureWords, au.end()); };
	ASSERT_EQ(GlowTexture(auPlain), std::vector<u32>(kuGlowTextureWords, 0u));
	ASSERT_NE(GlowTexture(auGlowing), std::vector<u32>(kuGlowTextureWords, 0u)) << "the glowing frame writes glow";
	const std::vector<bool> abGlows = {false, true, false, false, true, false};
	for (size_t i = 0; i < abGlows.size(); ++i)
	{
		EXPECT_EQ(Passes(abGlows[i] ? axGlowing : axPlain, false), abGlows[i] ? auGlowing : auPlain) << "frame " << i;
		if (abGlows[i])
			continue;
		const Host_GXTexture* pxTexture = Host_GXTexCacheGet(g_xGlowTexObj);
		ASSERT_NE(pxTexture, nullptr);
		EXPECT_TRUE(pxTexture->m_bUniform && pxTexture->m_uUniform == 0) << "frame " << i << ": the cache's texels of the glow texture";
	}
}

} // namespace
