// The render-state cache: what each setter sends, what the Request members leave out, and the alpha
// test's reference as the pixels see it.
#include <gtest/gtest.h>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_Render.h"

namespace
{
struct Kelvo_Render_StatesTest : ::testing::Test
{
	Test_Render m_xRender;
	// A reference to the one static cache, not a copy, so the setters called here change the state
	// that other code reads through Kelvo_Render.
	Kelvo_Render_States& m_rxStates = Kelvo_Render::CurrentStates;
};

// Returns the live registers by reference, so each call sees what the latest setter sent.
const Host_GXPixelRegs& Pixel() { return g_xHostGX.m_xPixel; }

// A 2x2 quad of the given alpha at (x, 10), white, through the rasterised colour.
void DrawQuad(f32 x, u8 ucAlpha)
{
	// One channel, no texture coordinates and a single stage that passes the vertex colour
	// through, so the alpha that reaches the alpha test is exactly ucAlpha.
	GXSetNumChans(1);
	GXSetNumTexGens(0);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	Kelvo_GX::Set3DProjection(false, true);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	// Corners run round the quad from (x, 10), covering columns x and x + 1 of rows 10 and 11.
	const f32 afX[4] = {x, x + 2, x + 2, x}, afY[4] = {10, 10, 12, 12};
	// The count must match the four vertices below, each giving position and then colour in the
	// order of the descriptor.
	GXBegin(GX_QUADS, GX_VTXFMT2, 4);
	for (int i = 0; i < 4; ++i)
	{
		GXPosition2f32(afX[i], afY[i]);
		GXColor4u8(255, 255, 255, ucAlpha);
	}
	GXEnd();
}

// Row 11 lies inside DrawQuad's rows. Red is bits 16 to 23 of the ARGB word: 255 where a white
// quad was kept, 0 where it was discarded over black.
u32 EfbRed(u16 x) { u32 u = 0; GXPeekARGB(x, 11, &u); return (u >> 16) & 255; }
} // namespace

TEST_F(Kelvo_Render_StatesTest, TranslucencyModesSetTheirBlendAndLaterModesOnlyStore)
{
	struct Case
	{
		KELVO_TRANSLUCENCY_MODE m_eMode;
		GXBlendMode m_eBlend;
		GXBlendFactor m_eSrc, m_eDst;
	};
	// OFF has to stay last: the store-only modes below are checked against the blend-none state it
	// leaves behind.
	const Case axCases[] = {
		{KELVO_TRANSLUCENCY_NORMAL, GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA},
		{KELVO_TRANSLUCENCY_INVCOLOUR, GX_BM_BLEND, GX_BL_ZERO, GX_BL_INVSRCCLR},
		{KELVO_TRANSLUCENCY_COLOUR, GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO},
		{KELVO_TRANSLUCENCY_DOUBLECOLOUR, GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_SRCCLR},
		{KELVO_TRANSLUCENCY_GLOWING, GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE},
		{KELVO_TRANSLUCENCY_DARKENINGCOLOUR, GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO},
		{KELVO_TRANSLUCENCY_JUSTSETZ, GX_BM_BLEND, GX_BL_ZERO, GX_BL_ONE},
		{KELVO_TRANSLUCENCY_ALPHACOMPARE, GX_BM_BLEND, GX_BL_DSTALPHA, GX_BL_ZERO},
		{KELVO_TRANSLUCENCY_UGH, GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ONE},
		{KELVO_TRANSLUCENCY_OFF, GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO},
	};
	for (const Case& rxCase : axCases)
	{
		m_rxStates.SetTranslucencyMode(rxCase.m_eMode);
		EXPECT_EQ(Pixel().m_ucBlendMode, rxCase.m_eBlend) << rxCase.m_eMode;
		EXPECT_EQ(Pixel().m_ucSrcFactor, rxCase.m_eSrc) << rxCase.m_eMode;
		EXPECT_EQ(Pixel().m_ucDstFactor, rxCase.m_eDst) << rxCase.m_eMode;
		EXPECT_EQ(Pixel().m_ucLogicOp, GX_LO_NOOP);
		EXPECT_EQ(m_rxStates.AlphaBlendingEnabled, rxCase.m_eMode != KELVO_TRANSLUCENCY_OFF);
	}
	// These modes change only the stored mode. The hardware and the blending flag still show OFF
	// from the last case above.
	for (KELVO_TRANSLUCENCY_MODE eMode : {KELVO_TRANSLUCENCY_NOT_SET, KELVO_TRANSLUCENCY_SPECIAL_HEATHAZE,
										 KELVO_TRANSLUCENCY_MINIMUM, KELVO_TRANSLUCENCY_ADD})
	{
		m_rxStates.SetTranslucencyMode(eMode);
		EXPECT_EQ(m_rxStates.TranslucencyMode, eMode);
		EXPECT_EQ(Pixel().m_ucBlendMode, GX_BM_NONE);
		EXPECT_FALSE(m_rxStates.AlphaBlendingEnabled);
	}
}

// Reference 10 discards alpha 10 and keeps 11; the first test after start-up still used 0, and 10
// reaches the hardware only with the next change.
TEST_F(Kelvo_Render_StatesTest, AlphaTestDiscardsUpToItsReferenceAndMovesTheDepthTest)
{
	// With depth off, only the alpha test can decide whether a quad's pixels appear.
	m_rxStates.SetZBufferEnabled(false);
	// Alpha 5 passes against reference 0 but would be discarded against 10, so a red of 255 shows
	// which reference is in force.
	DrawQuad(100, 5);
	EXPECT_EQ(EfbRed(100), 255u) << "the start-up test still compares with 0";
	m_rxStates.RequestAlphaTest(true, 10);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaRef0, 0) << "the cache already holds on and 10: nothing sent";
	// Unlike the Request member, the setter sends without comparing, and so carries the cached
	// reference 10 to the hardware. Depth is then compared after texturing, so that a discarded
	// pixel does not write its depth.
	m_rxStates.SetAlphaTest(true);
	EXPECT_EQ(Pixel().m_ucZCompBeforeTex, GX_FALSE);
	// The quads are four pixels apart, so neither covers the column sampled for the other.
	DrawQuad(200, 10);
	DrawQuad(204, 11);
	EXPECT_EQ(EfbRed(200), 0u);
	EXPECT_EQ(EfbRed(204), 255u);
	// A new reference alone counts as a change, even though the test is already on.
	m_rxStates.RequestAlphaTest(true, 20);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaRef0, 20);
	// Off is expressed as a comparison that always passes, joined by OR, so the second comparison
	// cannot reject a pixel. The depth test moves back ahead of texturing.
	m_rxStates.RequestAlphaTest(false, 20);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaComp0, GX_ALWAYS);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaOp, GX_AOP_OR);
	EXPECT_EQ(Pixel().m_ucZCompBeforeTex, GX_TRUE);
}

TEST_F(Kelvo_Render_StatesTest, DepthSettersSendAllThreeAndRequestsSendOnlyChanges)
{
	m_rxStates.SetZBufferCompareMode(KELVO_ZBUFFERCMP_ALWAYS);
	EXPECT_EQ(Pixel().m_ucZFunc, GX_ALWAYS);
	// GXSetZMode takes enable, function and write flag together, so changing one must resend the
	// cached other two; ALWAYS surviving here shows that.
	m_rxStates.SetZBufferWriteEnabled(false);
	EXPECT_EQ(Pixel().m_ucZUpdate, GX_FALSE);
	EXPECT_EQ(Pixel().m_ucZFunc, GX_ALWAYS);
	// The hardware now differs from the cache in function and write flag, so a redundant send
	// would show up as ALWAYS.
	GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE); // behind the cache's back
	m_rxStates.RequestZBufferWriteEnabled(false);
	m_rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_ALWAYS);
	EXPECT_EQ(Pixel().m_ucZFunc, GX_LEQUAL) << "equal to the cache: nothing sent";
	m_rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_GREATER);
	EXPECT_EQ(m_rxStates.ZBufferCompareMode, KELVO_ZBUFFERCMP_GREATER);
	EXPECT_EQ(Pixel().m_ucZFunc, GX_LEQUAL) << "GREATER leaves the hardware as it is";
}

TEST_F(Kelvo_Render_StatesTest, CullModesAndTheSettersThatSendNothing)
{
	struct Case
	{
		KELVO_CULLMODE_ID m_eMode;
		GXCullMode m_eCull;
	};
	for (const Case& rxCase : {Case{KELVO_CULLMODE_CW, GX_CULL_BACK}, Case{KELVO_CULLMODE_CCW, GX_CULL_FRONT},
							   Case{KELVO_CULLMODE_NONE, GX_CULL_NONE}})
	{
		m_rxStates.SetCullMode(rxCase.m_eMode);
		EXPECT_EQ(g_xHostGX.m_xTransform.m_ucCullMode, rxCase.m_eCull);
	}
	// A copy by value, since m_rxStates would follow any change the setters made.
	const Kelvo_Render_States xBefore = m_rxStates;
	m_rxStates.SetWireFrameMode(true);
	m_rxStates.SetTextureOpMode(KELVO_TEXTUREOP_TOON);
	m_rxStates.SetDynamicLights(true);
	EXPECT_EQ(m_rxStates.WireFrameMode, xBefore.WireFrameMode);
	EXPECT_EQ(m_rxStates.TextureOpMode, xBefore.TextureOpMode);
	EXPECT_EQ(m_rxStates.DynamicLights, xBefore.DynamicLights);
	// Dithering, by contrast, does reach the pixel registers.
	m_rxStates.SetDitheringMode(false);
	EXPECT_EQ(Pixel().m_ucDither, GX_FALSE);
}

// -2 marks a stage bound outside the cache: the next request of the texture it held binds again.
TEST_F(Kelvo_Render_StatesTest, TextureRequestsBindAgainAfterAStageWasBoundOutsideTheCache)
{
	m_rxStates.RequestTextureIndex(0, 7);
	EXPECT_EQ(m_rxStates.TextureIndex[0], 7);
	// Any non-zero marker would do: 9 surviving means no bind took place, and 0 means one did.
	Kelvo_GX::s_cTexturesLoaded = 9; // the binder sets it: a bind resets it
	m_rxStates.RequestTextureIndex(0, 7);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 9) << "held already: no bind";
	m_rxStates.RequestTextureIndex(0, -2);
	EXPECT_EQ(m_rxStates.TextureIndex[0], -2);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 9) << "-2 only records";
	// The same index as before, but the cache now holds -2, so the comparison fails and the bind
	// goes ahead.
	m_rxStates.RequestTextureIndex(0, 7);
	EXPECT_EQ(m_rxStates.TextureIndex[0], 7);
	EXPECT_EQ(Kelvo_GX::s_cTexturesLoaded, 0) << "bound again (no texture is loaded yet: no map)";
	EXPECT_EQ(m_rxStates.TextureIndex[1], -1) << "no alpha map was bound";
}
