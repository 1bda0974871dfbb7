// Halves whose result is a constant or one of their inputs unchanged, which the span evaluator
// settles when it builds the program rather than per pixel: the result must stay the computed one
// where the input lies outside 0..255 (a, b and c read their low 8 bits, a clamp holds d), where the
// input is a sample that the next stage overwrites, and where only some channels of a half settle.
// Every case runs through both evaluators (GXTevHarness), with the values worked out by hand.
#include "Tests/Host/GX/GXTevHarness.h"

namespace
{
class GXTevFoldTest : public GXTevHarness
{
protected:
	void SetUp() override
	{
		GXTevHarness::SetUp();
		for (u32 s = 0; s < 3; ++s)
		{
			const GXTevStageID eStage = static_cast<GXTevStageID>(s);
			GXSetTevOrder(eStage, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
			GXSetTevKColorSel(eStage, GX_TEV_KCSEL_1);
			GXSetTevKAlphaSel(eStage, GX_TEV_KASEL_1);
		}
		GXSetTevKColor(GX_KCOLOR0, GXColor{0, 255, 0, 255});
	}

	// Stage 0 leaves REG0 = 4 (ras - 128) unclamped in every channel: values well outside 0..255 for
	// most pixels, different on each.
	static void UnclampedReg0()
	{
		const s32 aiRas[4] = {10, 130, 200, 250};
		for (int i = 0; i < 4; ++i)
			Pixel(i, 0x01010101u * static_cast<u32>(aiRas[i]));
		const GXTevColorArg aeC[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC};
		const GXTevAlphaArg aeA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA};
		Stage(GX_TEVSTAGE0, aeC, aeA, GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_4, GX_FALSE, GX_TEVREG0);
	}

	// A 4 x 4 texture of one colour, or (bUniform false) of one colour but its first texel, so that
	// it is sampled texel by texel rather than as one value.
	static void LoadTexel(GXTexMapID eMap, u32 uARGB, std::vector<u8>& raucBytes, GXTexObj& rxObj, bool bUniform = true)
	{
		std::vector<u32> auTexels(16, uARGB);
		if (!bUniform)
			auTexels[0] = ~uARGB | 0xFF000000u;
		raucBytes = Tool_TileTexels(TOOL_TPL_RGBA8, auTexels, 4, 4);
		GXInitTexObj(&rxObj, raucBytes.data(), 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&rxObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&rxObj, eMap);
	}
};

// REG0 holds -472, 8, 288 and 488. Passed as d under a clamp (adding nothing, or a compare adding c
// = 0) it is clamped; selected as b by c = 255 it counts its low 8 bits. Stage 2 reads the low 8
// bits of stage 1's result, so that a value left unclamped shows.
TEST_F(GXTevFoldTest, PassedRegisterOutsideByteRangeKeepsTheComputedValue)
{
	const struct
	{
		const char* m_szName;
		GXTevColorArg m_aeC[4];
		GXTevAlphaArg m_aeA[4];
		GXTevOp m_eOp;
		u8 m_aucExpected[4];
	} axCases[] = {
		{"d added to nothing", {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0}, {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0}, GX_TEV_ADD,
		 {0, 8, 255, 255}},
		{"d less nothing", {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0}, {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0}, GX_TEV_SUB,
		 {0, 8, 255, 255}},
		{"compare adding c = 0", {GX_CC_RASC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0}, {GX_CA_RASA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0},
		 GX_TEV_COMP_RGB8_GT, {0, 8, 255, 255}},
		{"b selected by c = 255", {GX_CC_ZERO, GX_CC_C0, GX_CC_ONE, GX_CC_ZERO}, {GX_CA_ZERO, GX_CA_A0, GX_CA_KONST, GX_CA_ZERO}, GX_TEV_ADD,
		 {40, 8, 32, 232}},
	};
	for (const auto& rxCase : axCases)
	{
		GXSetNumTevStages(3);
		UnclampedReg0();
		Stage(GX_TEVSTAGE1, rxCase.m_aeC, rxCase.m_aeA, rxCase.m_eOp);
		const GXTevColorArg aeLow[4] = {GX_CC_ZERO, GX_CC_CPREV, GX_CC_ONE, GX_CC_ZERO};
		const GXTevAlphaArg aeLowA[4] = {GX_CA_ZERO, GX_CA_APREV, GX_CA_KONST, GX_CA_ZERO};
		Stage(GX_TEVSTAGE2, aeLow, aeLowA);
		const std::vector<u32> auOut = Run();
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(auOut.at(i), 0x01010101u * rxCase.m_aucExpected[i]) << rxCase.m_szName << ", pixel " << i;
	}
}

// A sample passed on by one stage must survive the next stage's sample: stage 0 takes map 0's red
// (77) as b selected by c = 255, stage 1 averages it with map 1's red (200). Each texture is one
// colour (a constant to the evaluator) or sampled texel by texel (into the sample arrays, which the
// next sample overwrites); a stage whose sample no later one overwrites passes it on as it stands.
TEST_F(GXTevFoldTest, PassedSampleOutlivesTheNextStagesSample)
{
	for (u32 uUniform = 0; uUniform < 4; ++uUniform)
	{
		std::vector<u8> aucMap0, aucMap1;
		GXTexObj xMap0, xMap1;
		LoadTexel(GX_TEXMAP0, 0xFF4D0000u, aucMap0, xMap0, uUniform & 1);
		LoadTexel(GX_TEXMAP1, 0xFFC80000u, aucMap1, xMap1, uUniform & 2);
		GXSetNumTexGens(1);
		GXSetNumTevStages(2);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
		GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL);
		Pixel(0, 0xFF000000u, 0.5f, 0.5f);
		const GXTevColorArg aeTake[4] = {GX_CC_ZERO, GX_CC_TEXC, GX_CC_ONE, GX_CC_ZERO};
		const GXTevAlphaArg aeKeep[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA};
		Stage(GX_TEVSTAGE0, aeTake, aeKeep);
		const GXTevColorArg aeAverage[4] = {GX_CC_CPREV, GX_CC_TEXC, GX_CC_HALF, GX_CC_ZERO};
		const GXTevAlphaArg aePass[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV};
		Stage(GX_TEVSTAGE1, aeAverage, aePass);
		EXPECT_EQ(RunOne(), 0xFF8B0000u) << "uniform maps " << uUniform; // (77 x 128 + 200 x 128 + 128) >> 8 = 139
	}
}

// Konst (0, 255, 0) as c: red and blue take a, green takes b; then d = (1, 0, 3) adds to red and
// blue, so that green settles alone and the half's loop computes the other two.
TEST_F(GXTevFoldTest, ChannelsOfOneHalfSettleApart)
{
	GXSetNumTevStages(2);
	GXSetTevColor(GX_TEVREG1, GXColor{1, 0, 3, 4});
	for (int i = 0; i < 3; ++i)
		Pixel(i, 0x80406080u + 0x00010203u * static_cast<u32>(i));
	const GXTevColorArg aeRas[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC};
	const GXTevAlphaArg aeRasA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA};
	Stage(GX_TEVSTAGE0, aeRas, aeRasA, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0);
	GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K0);
	const GXTevColorArg aeSelect[4] = {GX_CC_C0, GX_CC_A0, GX_CC_KONST, GX_CC_ZERO};
	const GXTevAlphaArg aeA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0};
	Stage(GX_TEVSTAGE1, aeSelect, aeA);
	std::vector<u32> auOut = Run();
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(auOut.at(i), 0x80408080u + 0x00010003u * i) << "d zero, pixel " << i;
	const GXTevColorArg aeSelectOnto[4] = {GX_CC_C0, GX_CC_A0, GX_CC_KONST, GX_CC_C1};
	Stage(GX_TEVSTAGE1, aeSelectOnto, aeA);
	auOut = Run();
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(auOut.at(i), 0x80418083u + 0x00010003u * i) << "d REG1, pixel " << i;
}

// A texture modulated by a rasterised colour that is one colour along the span: where that colour
// is 255 in a half's channels, the last stage passes the samples without its loop; where any channel
// it reads is less (alpha, green, or red through a swap table that reads alpha), that half computes.
TEST_F(GXTevFoldTest, ModulatedByOneWhiteColourTheLastStagePassesItsSamples)
{
	std::vector<u32> auTexels(16);
	for (u32 i = 0; i < 16; ++i)
		auTexels[i] = 0xC0A08060u + 0x01020304u * i;
	const std::vector<u8> aucBytes = Tool_TileTexels(TOOL_TPL_RGBA8, auTexels, 4, 4);
	GXTexObj xObj;
	GXInitTexObj(&xObj, aucBytes.data(), 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObjLOD(&xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&xObj, GX_TEXMAP0);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
	GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
	const struct
	{
		u32 m_uRas; // ARGB
		GXTevSwapSel m_eRasSwap;
	} axCases[] = {{0xFFFFFFFFu, GX_TEV_SWAP0}, {0x80FFFFFFu, GX_TEV_SWAP0}, {0xFFFF80FFu, GX_TEV_SWAP0},
				   {0x80FFFFFFu, GX_TEV_SWAP1}, {0xFFFFFFFFu, GX_TEV_SWAP1}};
	auto Modulate = [](u32 b, u32 c) { return (b * (c + (c >> 7)) + 128) >> 8; };
	for (const auto& rxCase : axCases)
	{
		GXSetTevSwapMode(GX_TEVSTAGE0, rxCase.m_eRasSwap, GX_TEV_SWAP0);
		for (int i = 0; i < 4; ++i)
			Pixel(i, rxCase.m_uRas, (i + 0.5f) / 4.0f, (i + 0.5f) / 4.0f);
		s_xSpan.m_uFlatColours = 1;
		const std::vector<u32> auOut = Run();
		const u32 uRasA = rxCase.m_uRas >> 24;
		const u32 auRas[4] = {rxCase.m_eRasSwap == GX_TEV_SWAP1 ? uRasA : (rxCase.m_uRas >> 16) & 255, (rxCase.m_uRas >> 8) & 255,
							  rxCase.m_uRas & 255, uRasA}; // red, green, blue, alpha as the stage reads them
		for (u32 i = 0; i < 4; ++i)
		{
			const u32 uTexel = auTexels[5 * i];
			const u32 uExpected = Modulate(uTexel >> 24, auRas[3]) << 24 | Modulate((uTexel >> 16) & 255, auRas[0]) << 16 |
								  Modulate((uTexel >> 8) & 255, auRas[1]) << 8 | Modulate(uTexel & 255, auRas[2]);
			EXPECT_EQ(auOut.at(i), uExpected) << std::hex << "ras " << rxCase.m_uRas << " swap " << rxCase.m_eRasSwap << ", pixel " << i;
		}
	}
}
} // namespace
