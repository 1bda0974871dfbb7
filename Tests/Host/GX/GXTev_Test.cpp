// The TEV: every operation with bias, scale and clamp, the compares, konst selections, swap tables,
// the presets of GXSetTevOp and register chaining between stages; each case through both evaluators.
// Expected values follow the integer rule of Host_GXTevMath.h, worked out by hand.
#include "Host/OS/OSCache.h"
#include "Tests/Host/GX/GXTevHarness.h"

namespace
{
class GXTevTest : public GXTevHarness
{
protected:
	void SetUp() override
	{
		GXTevHarness::SetUp();
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
		Pixel(0, 0xFF000000u);
	}

	// Red and alpha of the inputs a, b, c, d come from the registers REG0, REG1, REG2 and PREV.
	static void Inputs(s16 a, s16 b, s16 c, s16 d)
	{
		GXSetTevColorS10(GX_TEVREG0, GXColorS10{a, 0, 0, a});
		GXSetTevColorS10(GX_TEVREG1, GXColorS10{b, 0, 0, b});
		GXSetTevColorS10(GX_TEVREG2, GXColorS10{c, 0, 0, c});
		GXSetTevColorS10(GX_TEVPREV, GXColorS10{d, 0, 0, d});
	}

	// Stage 0 passes konst colour 0; uPasses times, each of uColours colours (pfnColour(i)) is set and
	// drawn in turn.
	static void DrawKonstColoursInTurn(u32 uPasses, u32 uColours, GXColor (*pfnColour)(u32))
	{
		const GXTevColorArg aeC[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST};
		const GXTevAlphaArg aeA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST};
		Stage(GX_TEVSTAGE0, aeC, aeA);
		GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
		GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
		for (u32 uPass = 0; uPass < uPasses; ++uPass)
			for (u32 i = 0; i < uColours; ++i)
			{
				const GXColor xColour = pfnColour(i);
				GXSetTevKColor(GX_KCOLOR0, xColour);
				EXPECT_EQ(RunOne(), (u32(xColour.a) << 24) | (u32(xColour.r) << 16) | (u32(xColour.g) << 8) | xColour.b)
					<< "pass " << uPass << " colour " << i;
			}
	}

	static constexpr GXTevColorArg REGS_C[4] = {GX_CC_C0, GX_CC_C1, GX_CC_C2, GX_CC_CPREV};
	static constexpr GXTevAlphaArg REGS_A[4] = {GX_CA_A0, GX_CA_A1, GX_CA_A2, GX_CA_APREV};
};

TEST_F(GXTevTest, AddSubtractBiasScaleAndClamp)
{
	const struct
	{
		GXTevOp m_eOp;
		GXTevBias m_eBias;
		GXTevScale m_eScale;
		s16 a, b, c, d;
		u32 m_uExpected;
	} axCases[] = {
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0, 255, 255, 0, 255}, // c = 255 reaches b exactly
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 64, 192, 128, 16, 145}, // (4096 + 64*127 + 192*129 + 128) >> 8
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0, 0, 0, 90, 90},
		{GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, 0, 100, 255, 200, 100},
		{GX_TEV_ADD, GX_TB_ADDHALF, GX_CS_SCALE_1, 0, 0, 0, 10, 138},
		{GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_1, 0, 0, 0, 200, 72},
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, 0, 100, 255, 20, 240},
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_4, 0, 100, 255, 20, 255}, // 480 clamped
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_DIVIDE_2, 0, 100, 255, 20, 60},
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_DIVIDE_2, 0, 1, 255, 0, 1},	  // one half rounds up
		{GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, 0, 50, 255, 20, 0},	  // -30 clamped
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 300, 0, 0, 0, 44},	  // a, b, c read their low 8 bits
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0, 0, 0, 300, 255},	  // d reads the whole value
		{GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0, 0, 0, -20, 0},
	};
	for (const auto& rxCase : axCases)
	{
		Inputs(rxCase.a, rxCase.b, rxCase.c, rxCase.d);
		Stage(GX_TEVSTAGE0, REGS_C, REGS_A, rxCase.m_eOp, rxCase.m_eBias, rxCase.m_eScale);
		const u32 uOut = RunOne();
		EXPECT_EQ((uOut >> 16) & 255, rxCase.m_uExpected) << "op " << rxCase.m_eOp << " bias " << rxCase.m_eBias << " scale "
														  << rxCase.m_eScale << " a " << rxCase.a << " b " << rxCase.b;
		EXPECT_EQ(uOut >> 24, rxCase.m_uExpected) << "alpha, op " << rxCase.m_eOp;
	}
}

// Without clamp a register keeps -1024..1023, which the next stage sees: -200 + 255 gives 55, where
// the clamped stage's 0 + 255 gives 255.
TEST_F(GXTevTest, UnclampedResultsKeepTheirSign)
{
	for (GXBool bClamp : {GX_FALSE, GX_TRUE})
	{
		Inputs(0, 200, 255, 0);
		GXSetNumTevStages(2);
		Stage(GX_TEVSTAGE0, REGS_C, REGS_A, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, bClamp);
		const GXTevColorArg aeC[4] = {GX_CC_ZERO, GX_CC_ONE, GX_CC_ONE, GX_CC_CPREV};
		const GXTevAlphaArg aeA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV};
		Stage(GX_TEVSTAGE1, aeC, aeA);
		EXPECT_EQ((RunOne() >> 16) & 255, bClamp ? 255u : 55u);
	}
}

TEST_F(GXTevTest, ColourCompares)
{
	const struct
	{
		GXTevOp m_eOp;
		GXColorS10 a, b;
		u32 m_uRGB; // d = (1, 2, 3) plus c = (10, 20, 30) where the compare holds
	} axCases[] = {
		{GX_TEV_COMP_R8_GT, {5, 0, 0, 0}, {4, 9, 9, 0}, 0x0B1621},
		{GX_TEV_COMP_R8_GT, {4, 9, 9, 0}, {4, 0, 0, 0}, 0x010203},
		{GX_TEV_COMP_R8_EQ, {5, 1, 0, 0}, {5, 2, 0, 0}, 0x0B1621},
		{GX_TEV_COMP_GR16_EQ, {5, 1, 0, 0}, {5, 2, 0, 0}, 0x010203},
		{GX_TEV_COMP_GR16_GT, {0, 2, 0, 0}, {255, 1, 0, 0}, 0x0B1621},
		{GX_TEV_COMP_BGR24_EQ, {5, 5, 7, 0}, {5, 5, 7, 0}, 0x0B1621},
		{GX_TEV_COMP_BGR24_EQ, {5, 5, 7, 0}, {5, 5, 8, 0}, 0x010203},
		{GX_TEV_COMP_BGR24_GT, {0, 0, 2, 0}, {255, 255, 1, 0}, 0x0B1621},
		{GX_TEV_COMP_RGB8_GT, {5, 1, 9, 0}, {4, 1, 10, 0}, 0x0B0203},
		{GX_TEV_COMP_RGB8_EQ, {5, 1, 9, 0}, {4, 1, 10, 0}, 0x011603},
		{GX_TEV_COMP_R8_EQ, {261, 0, 0, 0}, {5, 0, 0, 0}, 0x0B1621}, // compares read the low 8 bits
	};
	for (const auto& rxCase : axCases)
	{
		GXSetTevColorS10(GX_TEVREG0, rxCase.a);
		GXSetTevColorS10(GX_TEVREG1, rxCase.b);
		GXSetTevColorS10(GX_TEVREG2, GXColorS10{10, 20, 30, 0});
		GXSetTevColorS10(GX_TEVPREV, GXColorS10{1, 2, 3, 0});
		Stage(GX_TEVSTAGE0, REGS_C, REGS_A, rxCase.m_eOp);
		EXPECT_EQ(RunOne() & 0xFFFFFF, rxCase.m_uRGB) << "op " << rxCase.m_eOp;
	}
}

// A8 compares the alpha inputs; the alpha half's R8, GR16 and BGR24 compare the stage's colour
// inputs a and b.
TEST_F(GXTevTest, AlphaCompares)
{
	const struct
	{
		GXTevOp m_eOp;
		s16 m_sAlphaA, m_sAlphaB;
		GXColorS10 m_xColourA, m_xColourB;
		u32 m_uAlpha; // d = 1 plus c = 10 where the compare holds
	} axCases[] = {
		{GX_TEV_COMP_A8_GT, 9, 8, {0, 0, 0, 0}, {0, 0, 0, 0}, 11},
		{GX_TEV_COMP_A8_GT, 8, 8, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
		{GX_TEV_COMP_A8_EQ, 8, 8, {0, 0, 0, 0}, {0, 0, 0, 0}, 11},
		{GX_TEV_COMP_R8_EQ, 1, 2, {7, 0, 0, 0}, {7, 1, 0, 0}, 11},
		{GX_TEV_COMP_GR16_EQ, 1, 1, {7, 0, 0, 0}, {7, 1, 0, 0}, 1},
		{GX_TEV_COMP_BGR24_GT, 1, 1, {0, 0, 1, 0}, {9, 9, 0, 0}, 11},
	};
	for (const auto& rxCase : axCases)
	{
		GXSetTevColorS10(GX_TEVREG0, GXColorS10{rxCase.m_xColourA.r, rxCase.m_xColourA.g, rxCase.m_xColourA.b, rxCase.m_sAlphaA});
		GXSetTevColorS10(GX_TEVREG1, GXColorS10{rxCase.m_xColourB.r, rxCase.m_xColourB.g, rxCase.m_xColourB.b, rxCase.m_sAlphaB});
		GXSetTevColorS10(GX_TEVREG2, GXColorS10{0, 0, 0, 10});
		GXSetTevColorS10(GX_TEVPREV, GXColorS10{0, 0, 0, 1});
		Stage(GX_TEVSTAGE0, REGS_C, REGS_A, rxCase.m_eOp);
		EXPECT_EQ(RunOne() >> 24, rxCase.m_uAlpha) << "op " << rxCase.m_eOp;
	}
}

// The alpha half's colour compare sees the colour inputs as they were before the colour half of the
// same stage wrote its register (here REG0, which stage 0 has already written once).
TEST_F(GXTevTest, AlphaCompareReadsColoursBeforeTheStageWritesThem)
{
	GXSetTevColorS10(GX_TEVREG0, GXColorS10{5, 0, 0, 0});
	GXSetTevColorS10(GX_TEVREG1, GXColorS10{5, 0, 0, 0});
	GXSetTevColorS10(GX_TEVREG2, GXColorS10{0, 0, 0, 40});
	GXSetTevColorS10(GX_TEVPREV, GXColorS10{0, 0, 0, 2});
	GXSetNumTevStages(3);
	const GXTevColorArg aeCopy[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0};
	const GXTevAlphaArg aePass[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV};
	Stage(GX_TEVSTAGE0, aeCopy, aePass, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0);
	GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_C0, GX_CC_C1, GX_CC_ZERO, GX_CC_ONE);
	GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0);
	GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A2, GX_CA_APREV);
	GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_COMP_R8_EQ, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	Stage(GX_TEVSTAGE2, aeCopy, aePass);
	EXPECT_EQ(RunOne(), 0x2AFFFFFFu); // alpha 2 + 40; REG0 = 255 from stage 1
}

// Registers start each pixel at their GXSetTevColor values; later stages read what earlier ones
// wrote; the pixel's colour is PREV after the last stage.
TEST_F(GXTevTest, RegistersChainBetweenStages)
{
	GXSetTevColor(GX_TEVPREV, GXColor{1, 2, 3, 4});
	GXSetTevColor(GX_TEVREG1, GXColor{50, 60, 70, 80});
	GXSetNumTevStages(3);
	const GXTevColorArg aeWrite[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C1};
	const GXTevAlphaArg aeWriteA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1};
	Stage(GX_TEVSTAGE0, aeWrite, aeWriteA, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVREG2); // REG2 = 2 REG1
	const GXTevColorArg aeSum[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C2};
	const GXTevAlphaArg aeSumA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A2};
	Stage(GX_TEVSTAGE1, aeSum, aeSumA, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0); // REG0 = REG2
	EXPECT_EQ(RunOne(), 0x04010203u) << "PREV untouched";
	const GXTevColorArg aeAdd[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0};
	const GXTevAlphaArg aeAddA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0};
	Stage(GX_TEVSTAGE2, aeAdd, aeAddA);
	EXPECT_EQ(RunOne(), 0xA064788Cu);
}

TEST_F(GXTevTest, KonstSelections)
{
	GXSetTevKColor(GX_KCOLOR0, GXColor{1, 2, 3, 4});
	GXSetTevKColor(GX_KCOLOR1, GXColor{11, 12, 13, 14});
	GXSetTevKColor(GX_KCOLOR2, GXColor{21, 22, 23, 24});
	GXSetTevKColor(GX_KCOLOR3, GXColor{31, 32, 33, 34});
	const GXTevColorArg aeC[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST};
	const GXTevAlphaArg aeA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST};
	Stage(GX_TEVSTAGE0, aeC, aeA);
	const struct
	{
		GXTevKColorSel m_eColour;
		GXTevKAlphaSel m_eAlpha;
		u32 m_uARGB;
	} axCases[] = {
		{GX_TEV_KCSEL_8_8, GX_TEV_KASEL_8_8, 0xFFFFFFFF}, {GX_TEV_KCSEL_7_8, GX_TEV_KASEL_1_8, 0x20E0E0E0},
		{GX_TEV_KCSEL_1_2, GX_TEV_KASEL_3_8, 0x60808080}, {GX_TEV_KCSEL_K2, GX_TEV_KASEL_K2_A, 0x18151617},
		{GX_TEV_KCSEL_K1_G, GX_TEV_KASEL_K3_R, 0x1F0C0C0C}, {GX_TEV_KCSEL_K3_A, GX_TEV_KASEL_K0_B, 0x03222222},
		{GX_TEV_KCSEL_K0_R, GX_TEV_KASEL_K1_G, 0x0C010101}, {GX_TEV_KCSEL_K3_B, GX_TEV_KASEL_K0_R, 0x01212121},
	};
	for (const auto& rxCase : axCases)
	{
		GXSetTevKColorSel(GX_TEVSTAGE0, rxCase.m_eColour);
		GXSetTevKAlphaSel(GX_TEVSTAGE0, rxCase.m_eAlpha);
		EXPECT_EQ(RunOne(), rxCase.m_uARGB) << "selections " << rxCase.m_eColour << " " << rxCase.m_eAlpha;
	}
}

// A program built for a state serves that state again later, and only while the constant arrays it
// names still hold its values: sixty konst colours, each channel a value no other uses, fill the
// table of constants past its end (it starts over), and the colours asked again come out right.
TEST_F(GXTevTest, ProgramsBuiltBeforeServeTheirStateAgain)
{
	DrawKonstColoursInTurn(2, 60, [](u32 i) {
		const u8 r = static_cast<u8>(4 * i);
		return GXColor{r, static_cast<u8>(r + 1), static_cast<u8>(r + 2), static_cast<u8>(r + 3)};
	});
}

// Register sets taken in turn, more of them than the programs' table of register sets holds, each
// set seen again after others took its place: every draw comes out with its own set's colour, never
// that of a program kept under a set the table held before.
TEST_F(GXTevTest, ProgramsFollowMoreRegisterSetsThanTheTableHolds)
{
	DrawKonstColoursInTurn(3, 200, [](u32 i) {
		return GXColor{static_cast<u8>(i), static_cast<u8>(255 - i), static_cast<u8>(i / 2), static_cast<u8>(i ^ 0x5A)};
	});
}

// A program is taken again under the konst values its stages read, whatever the selections and
// colours no input reads: stage 0 reads a konst colour, stage 1 a konst alpha; each step changes
// one thing, read or not.
TEST_F(GXTevTest, ProgramsFollowTheKonstValuesTheirStagesRead)
{
	Pixel(0, 0x40102030u);
	const GXTevColorArg aeKonstC[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST};
	const GXTevAlphaArg aeRasA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA};
	const GXTevColorArg aePrevC[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV};
	const GXTevAlphaArg aeKonstA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST};
	GXSetNumTevStages(2);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	Stage(GX_TEVSTAGE0, aeKonstC, aeRasA);
	Stage(GX_TEVSTAGE1, aePrevC, aeKonstA);
	GXSetTevKColor(GX_KCOLOR0, GXColor{1, 2, 3, 4});
	GXSetTevKColor(GX_KCOLOR1, GXColor{11, 12, 13, 14});
	GXSetTevKColor(GX_KCOLOR2, GXColor{21, 22, 23, 24});
	GXSetTevKColor(GX_KCOLOR3, GXColor{31, 32, 33, 34});
	GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
	GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K2_A); // not read
	GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K3);	// not read
	GXSetTevKAlphaSel(GX_TEVSTAGE1, GX_TEV_KASEL_K1_A);
	EXPECT_EQ(RunOne(), 0x0E010203u);
	const struct
	{
		const char* m_pcStep;
		void (*m_pfnChange)();
		u32 m_uARGB;
	} axSteps[] = {
		{"konst 1's alpha (read)", [] { GXSetTevKColor(GX_KCOLOR1, GXColor{11, 12, 13, 99}); }, 0x63010203u},
		{"konst 2 and 3 (not read)",
		 [] {
			 GXSetTevKColor(GX_KCOLOR2, GXColor{5, 5, 5, 5});
			 GXSetTevKColor(GX_KCOLOR3, GXColor{6, 6, 6, 6});
		 },
		 0x63010203u},
		{"stage 0's alpha selection (not read)", [] { GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K3_A); }, 0x63010203u},
		{"stage 1's colour selection (not read)", [] { GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K2); }, 0x63010203u},
		{"stage 1's alpha selection (read)", [] { GXSetTevKAlphaSel(GX_TEVSTAGE1, GX_TEV_KASEL_K2_A); }, 0x05010203u},
		{"konst 0 (read)", [] { GXSetTevKColor(GX_KCOLOR0, GXColor{7, 8, 9, 10}); }, 0x05070809u},
		{"stage 0's colour selection (read)", [] { GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0_B); }, 0x05090909u},
		{"stage 1's colour selection back (not read)", [] { GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K3); }, 0x05090909u},
	};
	for (const auto& rxStep : axSteps)
	{
		rxStep.m_pfnChange();
		EXPECT_EQ(RunOne(), rxStep.m_uARGB) << rxStep.m_pcStep;
	}
}

// Draws that change only their texture (two objects loaded into map 0 in turn) take the programs kept
// for them; a register changed between them is never missed, nor a kept program taken under the
// registers as they were: each step changes the registers, then draws texture A, B and A again.
TEST_F(GXTevTest, ProgramsFollowRegisterChangesBetweenDrawsOfChangingTextures)
{
	std::vector<u8> aucA = Tile8({0x30, 0xF0}, 2, 1), aucB = Tile8({0x60, 0x10}, 2, 1);
	DCFlushRange(aucA.data(), static_cast<u32>(aucA.size()));
	DCFlushRange(aucB.data(), static_cast<u32>(aucB.size()));
	GXTexObj axObj[2];
	GXInitTexObj(&axObj[0], aucA.data(), 2, 1, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObj(&axObj[1], aucB.data(), 2, 1, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	for (GXTexObj& rxObj : axObj)
		GXInitTexObjLOD(&rxObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	Pixel(0, 0x80402010u, 0.25f, 0.5f);
	SampleMap0();
	GXSetTevColorS10(GX_TEVREG0, GXColorS10{0x11, 0x22, 0x33, 0x44});
	GXSetTevKColor(GX_KCOLOR0, GXColor{1, 2, 3, 4});
	GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K0);
	const GXTevColorArg aeAddKonstC[4] = {GX_CC_KONST, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV};
	const GXTevAlphaArg aePrevA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV};
	Stage(GX_TEVSTAGE1, aeAddKonstC, aePrevA);
	GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	const struct
	{
		const char* m_pcStep;
		void (*m_pfnChange)();
		u32 m_uA, m_uB;
	} axSteps[] = {
		{"none", [] {}, 0x30303030u, 0x60606060u},
		{"stage 0's alpha reads register 0", [] { GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0); },
		 0x44303030u, 0x44606060u},
		{"register 0's start value", [] { GXSetTevColorS10(GX_TEVREG0, GXColorS10{0x11, 0x22, 0x33, 0x55}); }, 0x55303030u,
		 0x55606060u},
		{"stage 0's colour scale", [] { GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV); },
		 0x55606060u, 0x55C0C0C0u},
		{"a second stage adding konst 0", [] { GXSetNumTevStages(2); }, 0x55616263u, 0x55C1C2C3u},
		{"konst 0", [] { GXSetTevKColor(GX_KCOLOR0, GXColor{5, 6, 7, 8}); }, 0x55656667u, 0x55C5C6C7u},
		{"back to one stage", [] { GXSetNumTevStages(1); }, 0x55606060u, 0x55C0C0C0u},
	};
	for (const auto& rxStep : axSteps)
	{
		rxStep.m_pfnChange();
		for (u32 uDraw = 0; uDraw < 3; ++uDraw)
		{
			GXLoadTexObj(&axObj[uDraw & 1], GX_TEXMAP0);
			EXPECT_EQ(RunOne(), (uDraw & 1) ? rxStep.m_uB : rxStep.m_uA) << rxStep.m_pcStep << ", draw " << uDraw;
		}
	}
}

// A swap table routes a source channel into each channel of the rasterised colour (or the texture).
TEST_F(GXTevTest, SwapTables)
{
	Pixel(0, 0x40102030u); // A 0x40, R 0x10, G 0x20, B 0x30
	const GXTevColorArg aeC[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC};
	const GXTevAlphaArg aeA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA};
	Stage(GX_TEVSTAGE0, aeC, aeA);
	EXPECT_EQ(RunOne(), 0x40102030u);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP1, GX_TEV_SWAP0); // the start table 1: red everywhere, alpha kept
	EXPECT_EQ(RunOne(), 0x40101010u);
	GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_BLUE, GX_CH_GREEN, GX_CH_RED);
	EXPECT_EQ(RunOne(), 0x10403020u);
	GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP3, GX_TEV_SWAP0);
	EXPECT_EQ(RunOne(), 0x20202020u);
}

// The presets on a texel with alpha 255 (left) and one with alpha 0 (right), over the rasterised
// colour in stage 0 and over the previous result in stage 1.
TEST_F(GXTevTest, OpPresets)
{
	static std::vector<u8> s_aucTexture;
	std::vector<u32> auTexels(16);
	for (u32 i = 0; i < 16; ++i)
		auTexels[i] = (i % 4) < 2 ? 0xFF123456u : 0x00654321u;
	s_aucTexture = Tool_TileTexels(TOOL_TPL_RGBA8, auTexels, 4, 4);
	GXTexObj xObj;
	GXInitTexObj(&xObj, s_aucTexture.data(), 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObjLOD(&xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXLoadTexObj(&xObj, GX_TEXMAP0);
	Pixel(0, 0x80204060u, 0.1f, 0.5f);
	Pixel(1, 0x80204060u, 0.9f, 0.5f);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	const struct
	{
		GXTevMode m_eMode;
		u32 m_uLeft, m_uRight;
	} axCases[] = {
		{GX_MODULATE, 0x80020D20, 0x000D110C}, // tex * ras: (t * (v + v/128) + 128) >> 8
		{GX_DECAL, 0x80123456, 0x80204060},	   // ras blended to tex by tex alpha
		{GX_BLEND, 0x80306795, 0x00787274},	   // ras blended to one by tex colour; alpha tex * ras
		{GX_REPLACE, 0xFF123456, 0x00654321},
		{GX_PASSCLR, 0x80204060, 0x80204060},
	};
	for (const auto& rxCase : axCases)
	{
		GXSetNumTevStages(1);
		GXSetTevOp(GX_TEVSTAGE0, rxCase.m_eMode);
		std::vector<u32> auOut = Run();
		EXPECT_EQ(auOut[0], rxCase.m_uLeft) << "mode " << rxCase.m_eMode;
		EXPECT_EQ(auOut[1], rxCase.m_uRight) << "mode " << rxCase.m_eMode;
		// In stage 1 the preset reads the previous result, here the rasterised colour passed on.
		GXSetNumTevStages(2);
		GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
		GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
		GXSetTevOp(GX_TEVSTAGE1, rxCase.m_eMode);
		EXPECT_EQ(Run(), auOut) << "stage 1, mode " << rxCase.m_eMode;
	}
}
} // namespace
