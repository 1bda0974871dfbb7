// The combiner set-up records: their defaults and argument orders, the matrix slots, konst colours,
// copies, and the dispatch read back from the software graphics processor's registers, which keep
// whatever a descriptor does not name.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Host/MTX/mtx.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/TevDescriptor.h"
#include "Tests/Support/Test_Render.h"

namespace
{
// A new record must be usable as it stands. This pins each default, above all that an untouched
// stage hands its input on unchanged, which the constructors that fill in only one half of a stage
// rely on.
TEST(TevDescriptor, DefaultsPassThePreviousColourAndAlphaOn)
{
	const TevDescriptor x;
	EXPECT_EQ(x.m_uNumStages + x.m_uNumTexGens + x.m_uNumIndirections + x.m_uPresentKonst + x.m_uNumColours, 0u);
	// 15 is binary 1111, one bit for each of the four swap tables, so the default names them all.
	// The dispatch test narrows this to 2, which is table 1 alone.
	EXPECT_EQ(x.m_uPresentSwaps, 15u);
	for (const TevSwap& rx : x.m_TevSwaps)
		EXPECT_EQ((std::array<int, 4>{rx.m_r, rx.m_g, rx.m_b, rx.m_a}), (std::array<int, 4>{GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA}));
	for (const TevIndirection& rx : x.m_Indirections)
		EXPECT_TRUE(rx.m_TexCoord == GX_TEXCOORD0 && rx.m_TexMap == GX_TEXMAP0);
	for (const TexGen& rx : x.m_TexGens)
		EXPECT_TRUE(rx.m_func == GX_TG_MTX2x4 && rx.m_src_param == GX_TG_TEX0 && rx.m_mtx == GX_IDENTITY);
	// A null pointer means the slot is not named. Dispatch then leaves the hardware's own entry in
	// place, as the dispatch test checks for map 2 and matrix slot 0.
	for (u32 i = 0; i < TevDescriptor::kuNumTextures; ++i)
		EXPECT_EQ(x.m_Textures[i], nullptr);
	for (u32 i = 0; i < TevDescriptor::kuNumTluts; ++i)
		EXPECT_EQ(x.m_Tluts[i], nullptr);
	for (u32 i = 0; i < TevDescriptor::kuNumMatrices; ++i)
		EXPECT_EQ(x.m_TexMtxs[i], nullptr);
	for (const GXColor& rx : x.m_Konsts)
		EXPECT_EQ(rx.r | rx.g | rx.b | rx.a, 0);
	// Stage 15 is the last of the hardware's sixteen, so the defaults are shown to reach the end
	// of the array and not only its first entry.
	const TevStage& s = x.m_Stages[15];
	const TevColourStage& c = s.m_Colour;
	const TevAlphaStage& a = s.m_Alpha;
	// The combiner gives d plus a blend of a and b weighted by c. With a, b and c zero only d is
	// left, and d is the previous colour.
	EXPECT_EQ((std::array<int, 4>{c.m_Inputs[0], c.m_Inputs[1], c.m_Inputs[2], c.m_Inputs[3]}),
			  (std::array<int, 4>{GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV}));
	// The neutral add, zero bias and scale of 1 keep d exact. Clamp is off because clamping would
	// cut a previous value outside 0 to 255, which the combiner registers can hold.
	EXPECT_EQ((std::array<int, 7>{c.m_Dest, c.m_Op, c.m_Bias, c.m_Scale, c.m_Clamp, c.m_kColorSel, 0}),
			  (std::array<int, 7>{GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0, GX_TEV_KCSEL_K0, 0}));
	EXPECT_EQ((std::array<int, 4>{a.m_Inputs[0], a.m_Inputs[1], a.m_Inputs[2], a.m_Inputs[3]}),
			  (std::array<int, 4>{GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV}));
	EXPECT_EQ((std::array<int, 6>{a.m_Dest, a.m_Op, a.m_Bias, a.m_Scale, a.m_Clamp, a.m_kAlphaSel}),
			  (std::array<int, 6>{GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0, GX_TEV_KASEL_K0_A}));
	EXPECT_EQ((std::array<int, 5>{s.m_TexCoordID, s.m_TexMapID, s.m_ChannelID, s.m_RasSwap, s.m_TexSwap}),
			  (std::array<int, 5>{GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP0}));
	const TevStageIndirection& i = s.m_Indirection;
	EXPECT_FALSE(i.m_bActive);
	EXPECT_EQ((std::array<int, 10>{i.m_ID, i.m_IndTexMtxID, i.m_Format, i.m_Bias, i.m_Matrix, i.m_WrapS, i.m_WrapT,
								   i.m_AddPrev, i.m_IndLod, i.m_Alpha}),
			  (std::array<int, 10>{}));
}

// The four inputs of each half differ from one another and from the default in their place, so an
// exchanged or dropped argument shows up.
TEST(TevDescriptor, ConstructorsTakeTheirArgumentsInOrder)
{
	const TevColourStage c(GX_CC_C0, GX_CC_TEXC, GX_CC_KONST, GX_CC_RASC, GX_TEVREG1, GX_TEV_SUB, GX_TB_ADDHALF,
						   GX_CS_SCALE_4, 1, GX_TEV_KCSEL_K2);
	EXPECT_EQ((std::array<int, 10>{c.m_Inputs[0], c.m_Inputs[1], c.m_Inputs[2], c.m_Inputs[3], c.m_Dest, c.m_Op, c.m_Bias,
								   c.m_Scale, c.m_Clamp, c.m_kColorSel}),
			  (std::array<int, 10>{GX_CC_C0, GX_CC_TEXC, GX_CC_KONST, GX_CC_RASC, GX_TEVREG1, GX_TEV_SUB, GX_TB_ADDHALF,
								   GX_CS_SCALE_4, 1, GX_TEV_KCSEL_K2}));
	// The record only stores what it is given: a compare operation keeps its bias and scale beside
	// it.
	const TevAlphaStage a(GX_CA_A0, GX_CA_TEXA, GX_CA_KONST, GX_CA_RASA, GX_TEVREG2, GX_TEV_COMP_A8_EQ, GX_TB_SUBHALF,
						  GX_CS_DIVIDE_2, 1, GX_TEV_KASEL_K1_R);
	EXPECT_EQ((std::array<int, 10>{a.m_Inputs[0], a.m_Inputs[1], a.m_Inputs[2], a.m_Inputs[3], a.m_Dest, a.m_Op, a.m_Bias,
								   a.m_Scale, a.m_Clamp, a.m_kAlphaSel}),
			  (std::array<int, 10>{GX_CA_A0, GX_CA_TEXA, GX_CA_KONST, GX_CA_RASA, GX_TEVREG2, GX_TEV_COMP_A8_EQ, GX_TB_SUBHALF,
								   GX_CS_DIVIDE_2, 1, GX_TEV_KASEL_K1_R}));
	// Naming an indirect stage and a matrix is what turns the record active; the rest stays
	// neutral. The matrix argument lands in m_Matrix. m_IndTexMtxID is left out of the comparison
	// here, and the dispatch test shows which of the two reaches the register.
	const TevStageIndirection i(GX_INDTEXSTAGE2, GX_ITM_1);
	EXPECT_TRUE(i.m_bActive);
	EXPECT_EQ((std::array<int, 9>{i.m_ID, i.m_Format, i.m_Bias, i.m_Matrix, i.m_WrapS, i.m_WrapT, i.m_AddPrev, i.m_IndLod, i.m_Alpha}),
			  (std::array<int, 9>{GX_INDTEXSTAGE2, GX_ITF_8, GX_ITB_NONE, GX_ITM_1, GX_ITW_0, GX_ITW_0, 0, 0, GX_ITBA_OFF}));

	const auto Order = [](const TevStage& s) {
		return std::array<int, 5>{s.m_TexCoordID, s.m_TexMapID, s.m_ChannelID, s.m_RasSwap, s.m_TexSwap};
	};
	// The two swap selections share a type, so the compiler would accept them exchanged. Giving
	// them different tables, 1 and 2, lets the test catch that.
	const std::array<int, 5> kaiOrder{GX_TEXCOORD2, GX_TEXMAP3, GX_COLOR0A0, GX_TEV_SWAP1, GX_TEV_SWAP2};
	const TevStage xBoth(c, a, GX_TEXCOORD2, GX_TEXMAP3, GX_COLOR0A0, GX_TEV_SWAP1, GX_TEV_SWAP2);
	const TevStage xIndirect(a, i, GX_TEXCOORD2, GX_TEXMAP3, GX_COLOR0A0, GX_TEV_SWAP1, GX_TEV_SWAP2);
	const TevStage xAlpha(a, GX_TEXCOORD2, GX_TEXMAP3, GX_COLOR0A0, GX_TEV_SWAP1, GX_TEV_SWAP2);
	const TevStage xColour(c, GX_TEXCOORD2, GX_TEXMAP3, GX_COLOR0A0, GX_TEV_SWAP1, GX_TEV_SWAP2);
	for (const TevStage* px : {&xBoth, &xIndirect, &xAlpha, &xColour})
		EXPECT_EQ(Order(*px), kaiOrder);
	EXPECT_EQ(xBoth.m_Colour.m_Dest, GX_TEVREG1);
	EXPECT_EQ(xBoth.m_Alpha.m_Dest, GX_TEVREG2);
	EXPECT_FALSE(xBoth.m_Indirection.m_bActive);
	EXPECT_TRUE(xIndirect.m_Indirection.m_bActive);
	// Input 3 tells the halves apart: the default has the previous colour there, while the colour
	// half built above has the rasterised colour.
	EXPECT_EQ(xIndirect.m_Colour.m_Inputs[3], GX_CC_CPREV) << "the default colour half";
	EXPECT_EQ(xAlpha.m_Colour.m_Inputs[3], GX_CC_CPREV);
	EXPECT_FALSE(xAlpha.m_Indirection.m_bActive);
	EXPECT_EQ(xColour.m_Alpha.m_Inputs[3], GX_CA_APREV) << "the default alpha half";
	EXPECT_EQ(TexGen(3).m_src_param, GX_TG_TEX3);
	EXPECT_EQ(TexGen(3).m_mtx, u32(GX_IDENTITY));
	const TexGen xGen(GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX4);
	EXPECT_TRUE(xGen.m_func == GX_TG_MTX3x4 && xGen.m_src_param == GX_TG_POS && xGen.m_mtx == u32(GX_TEXMTX4));
}

TEST(TevDescriptor, MatrixSlotsKonstsAndCopies)
{
	// Matrix ids count rows, three to a matrix, from GX_TEXMTX0 at 30, so GX_TEXMTX9 is 57 and
	// belongs in slot 9. Only exact ids count: 58 would still divide down to 9, but must give slot
	// 0, as must GX_IDENTITY and 0.
	const struct
	{
		u32 m_uId, m_uSlot;
	} axSlots[] = {{GX_IDENTITY, 0}, {GX_TEXMTX0, 0}, {GX_TEXMTX1, 1}, {GX_TEXMTX2, 2}, {GX_TEXMTX9, 9}, {GX_TEXMTX9 + 1, 0}, {0, 0}};
	// The slot holds a pointer, so the check below compares addresses, not contents. A matrix
	// given to a descriptor has to stay alive until Dispatch has loaded it.
	static const Mtx s_xMatrix = {};
	for (const auto& rx : axSlots)
	{
		// A fresh descriptor for each row, since several rows expect slot 0 and an earlier one
		// would otherwise satisfy a later one.
		TevDescriptor x;
		x.Matrix(rx.m_uId) = s_xMatrix;
		EXPECT_EQ(x.m_TexMtxs[rx.m_uSlot], s_xMatrix) << rx.m_uId;
	}

	// Truncation, not rounding; values outside 0..1 held at the ends.
	const struct
	{
		f32 m_f;
		u8 m_uc;
	} axKonsts[] = {{1.0f, 255}, {0.999f, 254}, {2.0f / 7.0f, 72}, {0.0f, 0}, {-0.5f, 0}, {1.5f, 255}, {std::nanf(""), 0}};
	// 0.999 * 255 is 254.7 and gives 254, and 2/7 * 255 is 72.9 and gives 72, where rounding would
	// give 255 and 73. NaN is pinned to 0 because converting it straight to an integer is
	// undefined in C++.
	for (const auto& rx : axKonsts)
	{
		TevDescriptor x;
		x.SetKonst(2, rx.m_f, rx.m_f, rx.m_f, rx.m_f);
		// Setting a konst also marks it present: bit 2 is 1 << 2 = 4.
		EXPECT_EQ(x.m_uPresentKonst, 4u) << rx.m_f;
		EXPECT_TRUE(x.m_Konsts[2].r == rx.m_uc && x.m_Konsts[2].g == rx.m_uc && x.m_Konsts[2].b == rx.m_uc &&
					x.m_Konsts[2].a == rx.m_uc)
			<< rx.m_f << " gives " << int(x.m_Konsts[2].r);
	}
	TevDescriptor xKonst;
	// Asking for the reference is what marks konst 3 (1 << 3 = 8), so writing one channel is
	// enough to have all four counted as named.
	xKonst.Konst(3).g = 9;
	EXPECT_EQ(xKonst.m_uPresentKonst, 8u);
	EXPECT_EQ(xKonst.m_Konsts[3].g, 9);

	TevDescriptor xSource;
	xSource.AddStage(TevStage(TevColourStage(), GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR0A0, GX_TEV_SWAP0, GX_TEV_SWAP1));
	TevDescriptor xCopy;
	// Stages are copied by value: adding to the copy and changing its stage 0 must leave the
	// source with one stage and swap table 1.
	xCopy = xSource;
	xCopy.AddStage(TevStage());
	xCopy.Stage(0).SetTexSwap(GX_TEV_SWAP3);
	EXPECT_EQ(xSource.m_uNumStages, 1u);
	EXPECT_EQ(xSource.m_Stages[0].m_TexSwap, GX_TEV_SWAP1);
	EXPECT_EQ(xCopy.m_uNumStages, 2u);
	EXPECT_EQ(xCopy.m_Stages[0].m_TexCoordID, GX_TEXCOORD1);
}

class TevDescriptorDispatchTest : public ::testing::Test
{
protected:
	Test_Render m_xRender;
};

// An earlier set-up leaves its marks in every register; the descriptor names konst 1, swap table 1,
// one texture, one matrix, two generators, an indirect stage and three stages.
TEST_F(TevDescriptorDispatchTest, AppliesWhatItNamesAndKeepsTheRest)
{
	// A reference to the live registers, so the checks after Dispatch see what it wrote.
	const Host_GXTevRegs& rxTev = g_xHostGX.m_xTev;
	// Red is 10 to 13, a different mark for each register, so a kept konst is also known to be the
	// right one.
	for (u32 k = 0; k < 4; ++k)
		GXSetTevKColor(GXTevKColorID(k), GXColor{u8(10 + k), 20, 30, 40});
	for (u32 t = 0; t < 4; ++t)
		GXSetTevSwapModeTable(GXTevSwapSel(t), GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE);
	// No stage of the descriptor names K3_A, so finding it afterwards proves that the selection
	// was not written.
	for (u32 s = 0; s < 3; ++s)
	{
		GXSetTevKColorSel(GXTevStageID(s), GX_TEV_KCSEL_K3_A);
		GXSetTevKAlphaSel(GXTevStageID(s), GX_TEV_KASEL_K3_A);
	}
	const Mtx xOld = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
	GXLoadTexMtxImm(xOld, GX_TEXMTX0, GX_MTX3x4);
	// Sixteen words are the 64 bytes of a 4 by 4 texture at four bytes a texel.
	u32 auTexels[16] = {};
	GXTexObj xTexture;
	GXInitTexObj(&xTexture, auTexels, 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	// Copied before the dispatch, because stage 1 below samples map 2 although the descriptor
	// gives it no texture. Naming a map in a stage must not disturb what is loaded there.
	const GXTexObj xOldMap2 = g_xHostGX.m_xTex.m_axMap[2];

	TevDescriptor x;
	x.SetNumColours(1);
	x.Konst(1) = GXColor{1, 2, 3, 4};
	// Without this the default mask of 15 would load all four tables and wipe out the blue marks
	// that the checks look for.
	x.SetPresentSwaps(2);
	x.Swap(1) = TevSwap(GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
	x.Texture(3) = &xTexture;
	static const Mtx s_xShift = {{1, 0, 0, 0.25f}, {0, 1, 0, 0.5f}, {0, 0, 1, 0}};
	x.Matrix(GX_TEXMTX1) = s_xShift;
	// Generator 0 goes through the matrix just put in slot 1, while generator 1 takes texture
	// coordinate 2 through the identity and needs no slot.
	x.AddTexgen(TexGen(GX_TG_MTX2x4, GX_TG_TEX1, GX_TEXMTX1));
	x.AddTexgen(TexGen(2));
	x.AddIndirection(TevIndirection(GX_TEXCOORD1, GX_TEXMAP3));
	// Stage 0's colour reads a konst, its alpha does not; stage 1 is indirect; stage 2's alpha reads one.
	x.AddStage(TevStage(TevColourStage(GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO,
									   GX_CS_SCALE_1, 1, GX_TEV_KCSEL_K1),
						TevAlphaStage(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVREG0, GX_TEV_ADD, GX_TB_ZERO,
									  GX_CS_SCALE_2, 1, GX_TEV_KASEL_K1_A),
						GX_TEXCOORD0, GX_TEXMAP3, GX_COLOR0A0, GX_TEV_SWAP0, GX_TEV_SWAP1));
	TevStageIndirection xIndirect(GX_INDTEXSTAGE0, GX_ITM_0);
	// Set apart from the constructor's GX_ITM_0 on purpose, so that the register shows which of
	// the two fields Dispatch uses.
	xIndirect.m_IndTexMtxID = GX_ITM_2;
	x.AddStage(TevStage(TevAlphaStage(), xIndirect, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP0));
	// The alpha is konst times previous alpha. It selects konst 2, which the descriptor does not
	// set, so the stage would use the value left by the earlier set-up.
	x.AddStage(TevStage(TevAlphaStage(GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO,
									  GX_CS_SCALE_1, 0, GX_TEV_KASEL_K2_G),
						GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP0));
	x.Dispatch();

	EXPECT_EQ(g_xHostGX.m_xLight.m_ucNumChans, 1);
	for (u32 k : {0u, 2u, 3u})
		EXPECT_EQ(rxTev.m_axKonst[k].r, 10 + k) << "konst " << k << " kept";
	EXPECT_TRUE(rxTev.m_axKonst[1].r == 1 && rxTev.m_axKonst[1].a == 4);
	for (u32 t : {0u, 2u, 3u})
		EXPECT_EQ(rxTev.m_aaucSwap[t][0], GX_CH_BLUE) << "swap table " << t << " kept";
	EXPECT_EQ((std::array<int, 4>{rxTev.m_aaucSwap[1][0], rxTev.m_aaucSwap[1][1], rxTev.m_aaucSwap[1][2], rxTev.m_aaucSwap[1][3]}),
			  (std::array<int, 4>{GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED}));
	EXPECT_EQ(std::memcmp(&g_xHostGX.m_xTex.m_axMap[3], &xTexture, sizeof(GXTexObj)), 0) << "map 3 loaded";
	EXPECT_EQ(std::memcmp(&g_xHostGX.m_xTex.m_axMap[2], &xOldMap2, sizeof(GXTexObj)), 0) << "map 2 kept";
	// The matrix id is a row index into memory with four floats a row, so id + 1 is the second row
	// and element 3 its translation. Different shifts, 0.25 and 0.5, tell the rows apart.
	EXPECT_FLOAT_EQ(g_xHostGX.m_xTransform.m_afPosMtx[GX_TEXMTX1][3], 0.25f);
	EXPECT_FLOAT_EQ(g_xHostGX.m_xTransform.m_afPosMtx[GX_TEXMTX1 + 1][3], 0.5f);
	EXPECT_FLOAT_EQ(g_xHostGX.m_xTransform.m_afPosMtx[GX_TEXMTX0][3], 1.0f) << "matrix slot 0 kept";
	EXPECT_EQ(g_xHostGX.m_xTex.m_ucNumTexGens, 2);
	EXPECT_EQ(g_xHostGX.m_xTex.m_axGen[0].m_ucSrc, GX_TG_TEX1);
	EXPECT_EQ(g_xHostGX.m_xTex.m_axGen[0].m_ucMtx, GX_TEXMTX1);
	EXPECT_EQ(g_xHostGX.m_xTex.m_axGen[1].m_ucSrc, GX_TG_TEX2);
	EXPECT_EQ(g_xHostGX.m_xTex.m_axGen[1].m_ucMtx, GX_IDENTITY);
	EXPECT_EQ(rxTev.m_ucNumIndStages, 1);
	EXPECT_TRUE(rxTev.m_axIndOrder[0].m_ucTexCoord == GX_TEXCOORD1 && rxTev.m_axIndOrder[0].m_ucTexMap == GX_TEXMAP3);
	EXPECT_EQ(rxTev.m_ucNumStages, 3);
	EXPECT_EQ(rxTev.m_axOrder[0].m_usTexMap, GX_TEXMAP3);
	EXPECT_EQ(rxTev.m_axOrder[0].m_ucChannel, GX_COLOR0A0);
	EXPECT_EQ(rxTev.m_axStage[0].m_ucTexSwap, GX_TEV_SWAP1);
	EXPECT_EQ(rxTev.m_axStage[0].m_xColour.m_aucIn[2], GX_CC_KONST);
	EXPECT_EQ(rxTev.m_axStage[0].m_xAlpha.m_ucDest, GX_TEVREG0);
	EXPECT_EQ(rxTev.m_axStage[0].m_xAlpha.m_ucScale, GX_CS_SCALE_2);
	// A konst selection only for a half that reads a konst.
	EXPECT_EQ(rxTev.m_axStage[0].m_ucKColourSel, GX_TEV_KCSEL_K1);
	// The record does carry GX_TEV_KASEL_K1_A for this half, but none of its inputs is
	// GX_CA_KONST, so the earlier mark stays.
	EXPECT_EQ(rxTev.m_axStage[0].m_ucKAlphaSel, GX_TEV_KASEL_K3_A) << "stage 0's alpha reads no konst";
	// Stages 1 and 2 have default colour halves, whose GX_TEV_KCSEL_K0 is likewise held back.
	EXPECT_EQ(rxTev.m_axStage[1].m_ucKColourSel, GX_TEV_KCSEL_K3_A);
	EXPECT_EQ(rxTev.m_axStage[2].m_ucKColourSel, GX_TEV_KCSEL_K3_A);
	EXPECT_EQ(rxTev.m_axStage[2].m_ucKAlphaSel, GX_TEV_KASEL_K2_G);
	// Stage 1 reads through indirect stage 0 and matrix 0; the record's other matrix id is not applied.
	EXPECT_EQ(rxTev.m_axStage[1].m_xInd.m_ucMtx, GX_ITM_0);
	EXPECT_EQ(rxTev.m_axStage[1].m_xInd.m_ucWrapS, GX_ITW_0);
	EXPECT_EQ(rxTev.m_axStage[0].m_xInd.m_ucMtx, GX_ITM_OFF) << "stage 0 direct";
}
} // namespace
