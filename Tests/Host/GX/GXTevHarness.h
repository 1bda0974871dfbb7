#pragma once
// A fixture that runs the TEV on a span made by the test: chosen rasterised colours, texture
// coordinates and derivatives, through the span evaluator and the reference evaluator, which must
// agree; the colours come back as ARGB. Textures are tiled by the fixture writer from texel values.
#include <vector>

#include "Host/GX/Host_GXTevProgram.h"
#include "Tests/Host/GX/GXTestScene.h"
#include "Tools/Lib/Tool_TPLWriter.h"

class GXTevHarness : public GXTestScene
{
protected:
	void SetUp() override
	{
		GXTestScene::SetUp();
		s_xSpan = Host_GXSpan{};
	}

	// Pixel i: rasterised colour (ARGB) of both channels, and coordinate (s, t) in every coordinate slot.
	static void Pixel(int i, u32 uRasARGB, f32 s = 0.0f, f32 t = 0.0f)
	{
		s_xSpan.m_iCount = std::max(s_xSpan.m_iCount, i + 1);
		for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
			s_xSpan.m_aauColour[c][i] = uRasARGB;
		for (u32 k = 0; k < HOST_GX_NUM_TEXCOORDS; ++k)
		{
			s_xSpan.m_aafS[k][i] = s;
			s_xSpan.m_aafT[k][i] = t;
		}
	}

	// The change of every coordinate per pixel along x and y at pixel i.
	static void Derivatives(int i, f32 fDsDx, f32 fDtDy)
	{
		for (Host_GXSpanDerivatives& rxD : s_xSpan.m_axDerivatives)
		{
			rxD.m_afDsDx[i] = fDsDx;
			rxD.m_afDtDy[i] = fDtDy;
			rxD.m_afDtDx[i] = rxD.m_afDsDy[i] = 0.0f;
		}
	}

	static std::vector<u32> Run()
	{
		static Host_GXTevProgram s_xProgram;
		static u32 s_auFast[HOST_GX_SPAN_MAX], s_auReference[HOST_GX_SPAN_MAX];
		Host_GXTevBuild(s_xProgram);
		const u32* puFast = Host_GXTevRun(s_xProgram, s_xSpan, s_auFast);
		const u32* puReference = Host_GXTevRunReference(s_xProgram, s_xSpan, s_auReference);
		std::vector<u32> auFast(puFast, puFast + s_xSpan.m_iCount), auReference(puReference, puReference + s_xSpan.m_iCount);
		EXPECT_EQ(auFast, auReference) << "span and reference evaluators disagree";
		return auFast;
	}

	static u32 RunOne() { return Run().at(0); }

	// One stage whose colour and alpha inputs are a, b, c, d, with its operations.
	static void Stage(GXTevStageID eStage, const GXTevColorArg aeC[4], const GXTevAlphaArg aeA[4], GXTevOp eOp = GX_TEV_ADD,
					  GXTevBias eBias = GX_TB_ZERO, GXTevScale eScale = GX_CS_SCALE_1, GXBool bClamp = GX_TRUE,
					  GXTevRegID eOut = GX_TEVPREV)
	{
		GXSetTevColorIn(eStage, aeC[0], aeC[1], aeC[2], aeC[3]);
		GXSetTevAlphaIn(eStage, aeA[0], aeA[1], aeA[2], aeA[3]);
		GXSetTevColorOp(eStage, eOp, eBias, eScale, bClamp, eOut);
		GXSetTevAlphaOp(eStage, eOp, eBias, eScale, bClamp, eOut);
	}

	// 8-bit values (I8 or C8, which share their tiles) laid out by the fixture writer.
	static std::vector<u8> Tile8(const std::vector<u8>& aucTexels, u32 uWidth, u32 uHeight)
	{
		return Tool_TileTexels(TOOL_TPL_C8, std::vector<u32>(aucTexels.begin(), aucTexels.end()), uWidth, uHeight);
	}

	static constexpr GXTevColorArg REPLACE_C[4] = {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC};
	static constexpr GXTevAlphaArg REPLACE_A[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA};

	// Stage 0 replaces the colour by map 0 sampled at coordinate 0.
	static void SampleMap0()
	{
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
		Stage(GX_TEVSTAGE0, REPLACE_C, REPLACE_A);
	}

	static inline Host_GXSpan s_xSpan;
};
