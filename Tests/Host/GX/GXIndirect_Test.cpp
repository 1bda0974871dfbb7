// Indirect texturing: an indirect stage's texel moves a TEV stage's coordinate. The engine's depth
// fade reads a 256 x 256 table through the two bytes of an IA8 texel with the matrix (0.5, 0, 0),
// (0, 0.5, 0) at exponent 1; that lookup, the component order it relies on (alpha is s, intensity
// t) and the texel scale of the offset, bias, wrap, add-previous and bump alpha are checked here.
#include "Tests/Host/GX/GXTevHarness.h"

namespace
{
class GXIndirectTest : public GXTevHarness
{
protected:
	void SetUp() override
	{
		GXTevHarness::SetUp();
		// The table on map 3: texel (x, y) holds (x + 3 y) & 255.
		std::vector<u8> aucTable(256 * 256);
		for (u32 y = 0; y < 256; ++y)
			for (u32 x = 0; x < 256; ++x)
				aucTable[y * 256 + x] = static_cast<u8>(x + 3 * y);
		s_aucTable = Tile8(aucTable, 256, 256);
		GXInitTexObj(&m_xTable, s_aucTable.data(), 256, 256, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&m_xTable, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&m_xTable, GX_TEXMAP3);
		GXSetNumIndStages(1);
		GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
		SetMatrix(0.5f, 1);
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP3, GX_COLOR_NULL);
		Stage(GX_TEVSTAGE0, REPLACE_C, REPLACE_A);
		Indirect(GX_TEVSTAGE0, GX_ITB_NONE, GX_ITW_0, GX_FALSE);
	}

	// The indirect texture on map 0: 4x4 IA8 texels (alpha, intensity), row by row.
	static void IndirectTexels(const std::vector<std::pair<u8, u8>>& axTexels)
	{
		s_aucIndirect.assign(32, 0);
		for (size_t k = 0; k < axTexels.size(); ++k)
		{
			s_aucIndirect[2 * k] = axTexels[k].first;
			s_aucIndirect[2 * k + 1] = axTexels[k].second;
		}
		static GXTexObj s_xObj;
		GXInitTexObj(&s_xObj, s_aucIndirect.data(), 4, 4, GX_TF_IA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&s_xObj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&s_xObj, GX_TEXMAP0);
	}

	static void SetMatrix(f32 fDiagonal, s8 cExp)
	{
		const f32 aafM[2][3] = {{fDiagonal, 0, 0}, {0, fDiagonal, 0}};
		GXSetIndTexMtx(GX_ITM_0, aafM, cExp);
	}

	static void Indirect(GXTevStageID eStage, GXIndTexBiasSel eBias, GXIndTexWrap eWrap, GXBool bAddPrev,
						 GXIndTexMtxID eMtx = GX_ITM_0, GXIndTexAlphaSel eAlpha = GX_ITBA_OFF)
	{
		GXSetTevIndirect(eStage, GX_INDTEXSTAGE0, GX_ITF_8, eBias, eMtx, eWrap, eWrap, bAddPrev, GX_FALSE, eAlpha);
	}

	// Pixel k reads indirect texel k.
	static void PixelsOnIndirectTexels(int iCount)
	{
		for (int k = 0; k < iCount; ++k)
			Pixel(k, 0, (k % 4 + 0.5f) / 4.0f, (k / 4 + 0.5f) / 4.0f);
	}

	static u32 Table(u32 x, u32 y) { return ((x + 3 * y) & 255) * 0x01010101u; }

	GXTexObj m_xTable;
	static inline std::vector<u8> s_aucTable, s_aucIndirect;
};

TEST_F(GXIndirectTest, TexelComponentsAddressTheTable)
{
	IndirectTexels({{17, 200}, {255, 0}, {0, 255}, {128, 64}});
	PixelsOnIndirectTexels(4);
	EXPECT_EQ(Run(), (std::vector<u32>{Table(17, 200), Table(255, 0), Table(0, 255), Table(128, 64)}));
}

// A matrix entry of 1 moves the coordinate by the component's value in texels; the exponent scales.
TEST_F(GXIndirectTest, OffsetTexelScale)
{
	IndirectTexels({{100, 40}});
	PixelsOnIndirectTexels(1);
	SetMatrix(0.5f, 0);
	EXPECT_EQ(RunOne(), Table(50, 20));
	SetMatrix(0.25f, 3);
	EXPECT_EQ(RunOne(), Table(200, 80));
	SetMatrix(-0.5f, 1); // negative offsets clamp at the edge
	EXPECT_EQ(RunOne(), Table(0, 0));
}

// The 8-bit bias subtracts 128 from s and t; a wrap of 16 texels keeps the coordinate's position
// within 16 texels before the offset; add-previous adds the previous stage's whole coordinate.
TEST_F(GXIndirectTest, BiasWrapAndAddPrevious)
{
	IndirectTexels({{200, 130}});
	PixelsOnIndirectTexels(1);
	Indirect(GX_TEVSTAGE0, GX_ITB_ST, GX_ITW_0, GX_FALSE);
	EXPECT_EQ(RunOne(), Table(72, 2));
	// The stage's own coordinate: 0.15 of 256 texels is 38.4; wrapped at 16, 6.4.
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP3, GX_COLOR_NULL);
	GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
	Indirect(GX_TEVSTAGE0, GX_ITB_ST, GX_ITW_16, GX_FALSE);
	s_xSpan.m_aafS[1][0] = s_xSpan.m_aafT[1][0] = 0.15f;
	EXPECT_EQ(RunOne(), Table(78, 8));
	// Stage 1 takes no coordinate and no offset of its own, only stage 0's coordinate.
	GXSetNumTevStages(2);
	GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP3, GX_COLOR_NULL);
	Stage(GX_TEVSTAGE1, REPLACE_C, REPLACE_A);
	Indirect(GX_TEVSTAGE1, GX_ITB_NONE, GX_ITW_0, GX_TRUE, GX_ITM_OFF);
	EXPECT_EQ(RunOne(), Table(78, 8));
}

// Bump alpha: the selected component's top five bits (8-bit offsets) as the rasterised alpha.
TEST_F(GXIndirectTest, BumpAlpha)
{
	IndirectTexels({{0xAF, 0x13}});
	PixelsOnIndirectTexels(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_ALPHA_BUMP);
	Indirect(GX_TEVSTAGE0, GX_ITB_NONE, GX_ITW_OFF, GX_FALSE, GX_ITM_OFF, GX_ITBA_S);
	const GXTevColorArg aeC[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC};
	const GXTevAlphaArg aeA[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA};
	Stage(GX_TEVSTAGE0, aeC, aeA);
	EXPECT_EQ(RunOne(), 0xA8000000u);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_ALPHA_BUMPN);
	EXPECT_EQ(RunOne(), 0xAD000000u);
}
} // namespace
