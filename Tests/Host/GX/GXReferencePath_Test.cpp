// The fast paths (span TEV evaluator, span samplers, register renaming, the planar pixel path) against
// the reference paths: random TEV set-ups over random textures in every format, filter, wrap and mip
// setting, with indirect stages, konst colours, swap tables and projective coordinates, also over
// uniform textures under one-colour primitives (whose spans the evaluator computes once) and under
// shaded ones (whose samples need no coordinates), and every
// alpha compare with every depth test, drawn both ways; the frames must agree bit for bit.
#include <cstring>
#include <set>
#include <vector>

#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
struct Random
{
	u32 m_uState;
	u32 Next()
	{
		m_uState = m_uState * 1664525u + 1013904223u;
		return m_uState >> 8;
	}
	u32 Below(u32 n) { return Next() % n; }
	f32 Range(f32 fLo, f32 fHi) { return fLo + (fHi - fLo) * static_cast<f32>(Next() & 0xFFFF) / 65535.0f; }
};

class GXReferencePathTest : public GXTestScene
{
protected:
	void TearDown() override { Host_GXSetReferencePath(false); }

	void RandomTexture(Random& rxRandom, u32 uMap)
	{
		static const u32 s_auFormats[] = {GX_TF_I4, GX_TF_I8, GX_TF_IA4, GX_TF_IA8, GX_TF_RGB565, GX_TF_RGB5A3,
										  GX_TF_RGBA8, GX_TF_CMPR, GX_TF_C4, GX_TF_C8, GX_TF_C14X2};
		const u32 uFormat = s_auFormats[rxRandom.Below(11)];
		const u16 usWidth = static_cast<u16>(1u << (2 + rxRandom.Below(4)));
		const u16 usHeight = static_cast<u16>(m_bRepeatPow2 ? 1u << (2 + rxRandom.Below(4)) : 3 + rxRandom.Below(30));
		GXTexObj xObj;
		GXTexWrapMode eS = m_bRepeatPow2 ? GX_REPEAT : static_cast<GXTexWrapMode>(rxRandom.Below(3));
		GXTexWrapMode eT = m_bRepeatPow2 ? GX_REPEAT : static_cast<GXTexWrapMode>(rxRandom.Below(3));
		if (m_bClampOrPow2)
		{
			eS = rxRandom.Below(2) ? GX_CLAMP : GX_REPEAT;
			eT = (usHeight & (usHeight - 1)) == 0 && rxRandom.Below(2) ? GX_REPEAT : GX_CLAMP;
		}
		const bool bBilinear = m_bRepeatPow2 || m_bClampOrPow2;
		const GXBool bMip = !m_bScreenPasses && !bBilinear && rxRandom.Below(2);
		if (uFormat >= GX_TF_C4 && uFormat <= GX_TF_C14X2)
			GXInitTexObjCI(&xObj, m_aaucTexture[uMap], usWidth, usHeight, static_cast<GXCITexFmt>(uFormat), eS, eT, bMip, uMap);
		else
			GXInitTexObj(&xObj, m_aaucTexture[uMap], usWidth, usHeight, static_cast<GXTexFmt>(uFormat), eS, eT, bMip);
		const GXTexFilter eMag = bBilinear ? GX_LINEAR : static_cast<GXTexFilter>(rxRandom.Below(2));
		GXInitTexObjLOD(&xObj, m_bScreenPasses || bBilinear ? eMag : static_cast<GXTexFilter>(rxRandom.Below(6)), eMag, rxRandom.Range(0, 1),
						rxRandom.Range(1, 5), rxRandom.Range(-2, 2), GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&xObj, static_cast<GXTexMapID>(uMap));
		GXTlutObj xTlut;
		GXInitTlutObj(&xTlut, m_aaucTexture[(uMap + 1) % 4], static_cast<GXTlutFmt>(rxRandom.Below(3)), 256);
		GXLoadTlut(&xTlut, uMap);
	}

	// A stage of a screen pass: its texture read (often one channel: the alpha through a random swap) at
	// an orthographic coordinate, no indirect offset, and operations that carry the samples through
	// to the picture rather than saturate.
	static void ScreenStage(Random& rxRandom, GXTevStageID eStage)
	{
		static const GXTevColorArg s_aeColour[4][4] = {{GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXA, GX_CC_HALF},
													   {GX_CC_TEXA, GX_CC_KONST, GX_CC_CPREV, GX_CC_TEXC},
													   {GX_CC_KONST, GX_CC_TEXA, GX_CC_HALF, GX_CC_APREV},
													   {GX_CC_ZERO, GX_CC_CPREV, GX_CC_APREV, GX_CC_C0}};
		static const GXTevAlphaArg s_aeAlpha[4][4] = {{GX_CA_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_A1},
													  {GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_CA_TEXA},
													  {GX_CA_KONST, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO},
													  {GX_CA_ZERO, GX_CA_APREV, GX_CA_A0, GX_CA_ZERO}};
		static const GXTevOp s_aeOps[4] = {GX_TEV_ADD, GX_TEV_ADD, GX_TEV_SUB, GX_TEV_COMP_A8_EQ};
		GXSetTevOrder(eStage, rxRandom.Below(2) ? GX_TEXCOORD0 : GX_TEXCOORD3, static_cast<GXTexMapID>(rxRandom.Below(4)), GX_COLOR_NULL);
		GXSetTevDirect(eStage);
		if (rxRandom.Below(3) == 0) // a lookup through indirect stage 0, as the depth fade's
			GXSetTevIndirect(eStage, GX_INDTEXSTAGE0, GX_ITF_8, static_cast<GXIndTexBiasSel>(rxRandom.Below(8)),
							 static_cast<GXIndTexMtxID>(GX_ITM_0 + rxRandom.Below(3)), rxRandom.Below(2) ? GX_ITW_0 : GX_ITW_OFF,
							 rxRandom.Below(2) ? GX_ITW_0 : GX_ITW_16, GX_FALSE, GX_FALSE, GX_ITBA_OFF);
		auto C = [&](u32 k) { return s_aeColour[k][rxRandom.Below(4)]; };
		auto A = [&](u32 k) { return s_aeAlpha[k][rxRandom.Below(4)]; };
		GXSetTevColorIn(eStage, C(0), C(1), C(2), C(3));
		GXSetTevAlphaIn(eStage, A(0), A(1), A(2), A(3));
		const GXTevScale eScale = rxRandom.Below(2) ? GX_CS_SCALE_1 : GX_CS_DIVIDE_2;
		GXSetTevColorOp(eStage, s_aeOps[rxRandom.Below(3)], GX_TB_ZERO, eScale, GX_TRUE, static_cast<GXTevRegID>(rxRandom.Below(2)));
		GXSetTevAlphaOp(eStage, s_aeOps[rxRandom.Below(4)], GX_TB_ZERO, eScale, GX_TRUE, static_cast<GXTevRegID>(rxRandom.Below(2)));
	}

	static void RandomStage(Random& rxRandom, GXTevStageID eStage)
	{
		static const GXChannelID s_aeChannels[] = {GX_COLOR0A0, GX_COLOR1A1, GX_COLOR_NULL, GX_COLOR_ZERO, GX_ALPHA_BUMP, GX_ALPHA_BUMPN};
		static const GXTevOp s_aeOps[] = {GX_TEV_ADD, GX_TEV_SUB, GX_TEV_ADD, GX_TEV_SUB, GX_TEV_COMP_R8_GT, GX_TEV_COMP_R8_EQ,
										  GX_TEV_COMP_GR16_GT, GX_TEV_COMP_GR16_EQ, GX_TEV_COMP_BGR24_GT, GX_TEV_COMP_BGR24_EQ,
										  GX_TEV_COMP_RGB8_GT, GX_TEV_COMP_RGB8_EQ};
		const u32 uMap = rxRandom.Below(6);
		const GXTexMapID eMap = uMap < 4 ? static_cast<GXTexMapID>(uMap | (rxRandom.Below(8) ? 0 : GX_TEX_DISABLE)) : GX_TEXMAP_NULL;
		const u32 uCoord = rxRandom.Below(5);
		GXSetTevOrder(eStage, uCoord < 4 ? static_cast<GXTexCoordID>(uCoord) : GX_TEXCOORD_NULL, eMap, s_aeChannels[rxRandom.Below(6)]);
		auto C = [&]() { return static_cast<GXTevColorArg>(rxRandom.Below(16)); };
		auto A = [&]() { return static_cast<GXTevAlphaArg>(rxRandom.Below(8)); };
		GXSetTevColorIn(eStage, C(), C(), C(), C());
		GXSetTevAlphaIn(eStage, A(), A(), A(), A());
		for (int h = 0; h < 2; ++h)
		{
			auto pfnOp = h ? GXSetTevColorOp : GXSetTevAlphaOp;
			pfnOp(eStage, s_aeOps[rxRandom.Below(12)], static_cast<GXTevBias>(rxRandom.Below(3)), static_cast<GXTevScale>(rxRandom.Below(4)),
				  rxRandom.Below(2), static_cast<GXTevRegID>(rxRandom.Below(4)));
		}
		GXSetTevKColorSel(eStage, static_cast<GXTevKColorSel>(rxRandom.Below(32)));
		GXSetTevKAlphaSel(eStage, static_cast<GXTevKAlphaSel>(rxRandom.Below(32)));
		GXSetTevSwapMode(eStage, static_cast<GXTevSwapSel>(rxRandom.Below(4)), static_cast<GXTevSwapSel>(rxRandom.Below(4)));
		if (rxRandom.Below(3))
			return GXSetTevDirect(eStage);
		static const GXIndTexMtxID s_aeMtx[] = {GX_ITM_OFF, GX_ITM_0, GX_ITM_1, GX_ITM_2, GX_ITM_S0};
		GXSetTevIndirect(eStage, static_cast<GXIndTexStageID>(rxRandom.Below(3)), static_cast<GXIndTexFormat>(rxRandom.Below(4)),
						 static_cast<GXIndTexBiasSel>(rxRandom.Below(8)), s_aeMtx[rxRandom.Below(5)],
						 static_cast<GXIndTexWrap>(rxRandom.Below(7)), static_cast<GXIndTexWrap>(rxRandom.Below(7)), rxRandom.Below(2),
						 GX_FALSE, static_cast<GXIndTexAlphaSel>(rxRandom.Below(4)));
	}

	static void RandomRegisters(Random& rxRandom)
	{
		auto S10 = [&]() { return static_cast<s16>(static_cast<s32>(rxRandom.Below(512)) - 128); };
		auto U8 = [&]() { return static_cast<u8>(rxRandom.Next()); };
		for (u32 r = 0; r < 4; ++r)
		{
			GXSetTevColorS10(static_cast<GXTevRegID>(r), GXColorS10{S10(), S10(), S10(), S10()});
			GXSetTevKColor(static_cast<GXTevKColorID>(r), GXColor{U8(), U8(), U8(), U8()});
			GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(r), static_cast<GXTevColorChan>(rxRandom.Below(4)),
								  static_cast<GXTevColorChan>(rxRandom.Below(4)), static_cast<GXTevColorChan>(rxRandom.Below(4)),
								  static_cast<GXTevColorChan>(rxRandom.Below(4)));
		}
		for (u32 m = 0; m < 3; ++m)
		{
			f32 aafM[2][3];
			for (auto& rafRow : aafM)
				for (f32& rf : rafRow)
					rf = rxRandom.Range(-1, 1);
			GXSetIndTexMtx(static_cast<GXIndTexMtxID>(GX_ITM_0 + m), aafM, static_cast<s8>(rxRandom.Below(7)) - 3);
		}
		GXSetNumIndStages(static_cast<u8>(rxRandom.Below(3)));
		for (u32 k = 0; k < 2; ++k)
		{
			const GXIndTexStageID eInd = static_cast<GXIndTexStageID>(k);
			GXSetIndTexOrder(eInd, static_cast<GXTexCoordID>(rxRandom.Below(4)), static_cast<GXTexMapID>(rxRandom.Below(4)));
			GXSetIndTexCoordScale(eInd, static_cast<GXIndTexScale>(rxRandom.Below(4)), static_cast<GXIndTexScale>(rxRandom.Below(4)));
		}
	}

	static void RandomCoordinates(Random& rxRandom)
	{
		f32 aafM[3][4];
		for (auto& rafRow : aafM)
			for (f32& rf : rafRow)
				rf = rxRandom.Range(-0.5f, 0.5f);
		aafM[2][3] = 2.0f; // q stays positive
		GXLoadTexMtxImm(aafM, GX_TEXMTX4, GX_MTX3x4);
		GXSetNumTexGens(4);
		GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
		GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX4);
		GXSetTexCoordGen(GX_TEXCOORD2, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX4);
		GXSetTexCoordGen(GX_TEXCOORD3, GX_TG_MTX2x4, GX_TG_TEX1, GX_IDENTITY);
		if (rxRandom.Below(2))
			GXSetTexCoordScaleManually(GX_TEXCOORD3, GX_TRUE, static_cast<u16>(1 + rxRandom.Below(64)), static_cast<u16>(1 + rxRandom.Below(64)));
	}

	// A vertex colour: random, or with m_bUniform the primitive's one colour.
	u32 Colour(Random& rxRandom, u32 uFlat) const { return m_bUniform ? uFlat : rxRandom.Next() << 8 | rxRandom.Below(256); }

	void Triangles(Random& rxRandom) const
	{
		const u32 auFlat[2] = {rxRandom.Next() << 8 | rxRandom.Below(256), rxRandom.Next() << 8 | rxRandom.Below(256)};
		const f32 aafP[4][4] = {{1.5f, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -0.01f, -1.01f}, {0, 0, -1, 0}};
		GXSetProjection(aafP, GX_PERSPECTIVE);
		VertexDescription();
		GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
		for (int v = 0; v < 6; ++v)
		{
			GXPosition3f32(rxRandom.Range(-0.6f, 0.6f), rxRandom.Range(-0.4f, 0.4f), -rxRandom.Range(1.0f, 4.0f));
			GXColor1u32(Colour(rxRandom, auFlat[0]));
			GXColor1u32(Colour(rxRandom, auFlat[1]));
			GXTexCoord2f32(rxRandom.Range(-2, 3), rxRandom.Range(-2, 3));
			GXTexCoord2f32(rxRandom.Range(-1, 2), rxRandom.Range(-1, 2));
		}
		GXEnd();
	}

	// Position, both colours and two texture coordinates, sent directly.
	static void VertexDescription()
	{
		GXSetNumChans(2);
		GXClearVtxDesc();
		GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
		GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
		GXSetVtxDesc(GX_VA_CLR1, GX_DIRECT);
		GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
		GXSetVtxDesc(GX_VA_TEX1, GX_DIRECT);
	}

	// Screen-aligned quads through an orthographic projection: coordinates 0 and 3 have s depending on x
	// alone and t on y alone (rows kept across spans, constant along a span), 1 and 2 go through the
	// random matrix.
	void Quads(Random& rxRandom) const
	{
		SetPixelProjection();
		VertexDescription();
		for (int q = 0; q < 3; ++q)
		{
			const f32 x0 = rxRandom.Range(0, 500), y0 = rxRandom.Range(0, 380);
			const f32 x1 = x0 + rxRandom.Range(4, 140), y1 = y0 + rxRandom.Range(1, 100);
			const f32 s0 = rxRandom.Range(-1, 2), s1 = rxRandom.Range(-1, 2), t0 = rxRandom.Range(-1, 2), t1 = rxRandom.Range(-1, 2);
			const f32 afX[4] = {x0, x1, x1, x0}, afY[4] = {y0, y0, y1, y1}, afS[4] = {s0, s1, s1, s0}, afT[4] = {t0, t0, t1, t1};
			const u32 auFlat[2] = {rxRandom.Next() << 8 | rxRandom.Below(256), rxRandom.Next() << 8 | rxRandom.Below(256)};
			GXBegin(GX_QUADS, GX_VTXFMT0, 4);
			for (int v = 0; v < 4; ++v)
			{
				GXPosition3f32(afX[v], afY[v], rxRandom.Range(0, 1));
				GXColor1u32(Colour(rxRandom, auFlat[0]));
				GXColor1u32(Colour(rxRandom, auFlat[1]));
				GXTexCoord2f32(afS[v], afT[v]);
				GXTexCoord2f32(afS[v] * 0.5f, afT[v] * 2.0f);
			}
			GXEnd();
		}
	}

	// Half the trials let every pixel through (no alpha test, no depth test), where the combiner's
	// channels go to the frame buffer unpacked.
	static void RandomPixelTests(Random& rxRandom)
	{
		if (rxRandom.Below(2))
		{
			GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
			GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
		}
		else
		{
			GXSetAlphaCompare(GX_GREATER, static_cast<u8>(rxRandom.Below(64)), GX_AOP_OR, GX_NEVER, 0);
			GXSetZMode(GX_TRUE, static_cast<GXCompare>(rxRandom.Below(8)), rxRandom.Below(2));
		}
	}

	// The frame's colours stay in the frame buffer until the next frame is drawn.
	const u32* DrawTrial(u32 uSeed, bool bReference)
	{
		SetUp();
		Host_GXSetReferencePath(bReference);
		Random xRandom{uSeed};
		for (auto& raucTexture : m_aaucTexture) // all first: each map's palette is read from the next map's bytes
		{
			const u8 ucUniform = static_cast<u8>(xRandom.Next()); // one byte throughout: one texel in any format
			for (u8& ruc : raucTexture)
				ruc = m_bUniform || m_bUniformTextures ? ucUniform : static_cast<u8>(xRandom.Next());
		}
		for (u32 m = 0; m < 4; ++m)
			RandomTexture(xRandom, m);
		RandomRegisters(xRandom);
		RandomCoordinates(xRandom);
		const bool bFewStages = m_bUniform || m_bUniformTextures; // one colour through many stages mostly saturates
		const u32 uStages = 1 + xRandom.Below(bFewStages ? 3 : 16);
		if (m_bScreenPasses)
			GXSetNumIndStages(1);
		GXSetNumTevStages(static_cast<u8>(uStages));
		for (u32 s = 0; s < uStages; ++s)
		{
			RandomStage(xRandom, static_cast<GXTevStageID>(s));
			if (m_bScreenPasses)
				ScreenStage(xRandom, static_cast<GXTevStageID>(s));
		}
		const GXTevStageID eLast = static_cast<GXTevStageID>(uStages - 1);
		GXSetTevColorOp(eLast, GX_TEV_ADD, GX_TB_ZERO, m_bScreenPasses || bFewStages ? GX_CS_SCALE_1 : GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
		GXSetTevAlphaOp(eLast, GX_TEV_ADD, GX_TB_ADDHALF, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
		RandomPixelTests(xRandom);
		GXSetBlendMode(xRandom.Below(2) ? GX_BM_BLEND : GX_BM_NONE, static_cast<GXBlendFactor>(xRandom.Below(8)),
					   static_cast<GXBlendFactor>(xRandom.Below(8)), GX_LO_CLEAR);
		GXSetCullMode(GX_CULL_NONE);
		if (!m_bScreenPasses)
		{
			Triangles(xRandom);
			Triangles(xRandom); // over the first: blending reads what they drew
		}
		Quads(xRandom);
		return &g_xHostGXEfb.m_aauColour[0][0];
	}

	// Whether the value at i differs from the one before it, which the sets below hold already (or,
	// where they stop growing, had no room for): a frame's runs of one value go in once, not once a
	// pixel, which is most of these tests' time in the unoptimised test code.
	static bool NewValue(const u32* puValues, size_t i) { return i == 0 || puValues[i] != puValues[i - 1]; }

	// Compares the frames of seeds 1-24 drawn both ways, which must hold more than uColours colours.
	void CompareTrials(size_t uColours = 100)
	{
		std::set<u32> xColours;
		std::vector<u32> auFast(HOST_GX_EFB_WIDTH * HOST_GX_EFB_HEIGHT);
		for (u32 uSeed = 1; uSeed <= 24; ++uSeed)
		{
			// The fast frame is kept by memcpy: a vector built from the range copies by memmove, which
			// the address sanitizer's runtime does a byte at a time.
			std::memcpy(auFast.data(), DrawTrial(uSeed, false), auFast.size() * sizeof(u32));
			const u32* puFast = auFast.data();
			const u32* puReference = DrawTrial(uSeed, true);
			size_t uDrawn = 0, uDiffering = 0;
			for (size_t i = 0, uPixels = auFast.size(); i < uPixels; ++i)
			{
				uDrawn += puReference[i] != 0xFF000000u;
				uDiffering += puFast[i] != puReference[i];
				if (NewValue(puReference, i) && xColours.size() < 1000)
					xColours.insert(puReference[i]);
			}
			EXPECT_EQ(uDiffering, 0u) << "seed " << uSeed << ": " << uDiffering << " of " << uDrawn << " drawn pixels differ";
		}
		EXPECT_GT(xColours.size(), uColours) << "the set-ups draw too few colours to compare: " << xColours.size();
	}

	// Starts a frame drawn one way: one stage passing the vertex colour on, stored, every pixel
	// passing, over iSize x iSize pixels from column iX0 of stripes iStripe wide at two depths.
	void StripedFrame(bool bReference, int iX0, int iSize, int iStripe)
	{
		SetUp();
		Host_GXSetReferencePath(bReference);
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
		GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
		GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
		GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
		GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
		for (int x = 0; x < iSize; x += iStripe)
			Rect(static_cast<f32>(iX0 + x), 0, static_cast<f32>(iX0 + x + iStripe), static_cast<f32>(iSize), (x / iStripe) % 2 ? 0.25f : 0.75f,
				 0x204060FFu);
	}

	// A random texture through one stage (modulating the vertex colour uColour, or replacing it) on
	// two perspective quads: a face leaning away (its far side squeezed: magnified near, minified far)
	// and one across the frame's middle, its coordinates running past the texture's edges; bilinear,
	// clamped or repeating at a power-of-two size.
	void PerspectiveTexturedQuads(bool bRepeat, GXTevMode eOp, u32 uColour)
	{
		Random xRandom{7};
		for (u8& ruc : m_aaucTexture[0])
			ruc = static_cast<u8>(xRandom.Next());
		GXTexObj xObj;
		GXInitTexObj(&xObj, m_aaucTexture[0], bRepeat ? 16 : 32, bRepeat ? 32 : 20, GX_TF_RGBA8, bRepeat ? GX_REPEAT : GX_CLAMP,
					 bRepeat ? GX_REPEAT : GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&xObj, GX_LINEAR, GX_LINEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		GXLoadTexObj(&xObj, GX_TEXMAP0);
		GXSetNumTexGens(1);
		GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
		GXSetTevOp(GX_TEVSTAGE0, eOp);
		const f32 aafP[4][4] = {{1.5f, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -0.01f, -1.01f}, {0, 0, -1, 0}};
		GXSetProjection(aafP, GX_PERSPECTIVE);
		GXSetViewport(0.0f, 0.0f, 256.0f, 256.0f, 0.0f, 1.0f);
		GXClearVtxDesc();
		GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
		GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
		GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
		GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
		static const f32 s_aaafCorners[2][4][5] = {
			{{-1.2f, -0.9f, -1.0f, 0, 1}, {1.2f, -0.9f, -1.0f, 1, 1}, {2.5f, 1.5f, -6.0f, 1, 0}, {-2.5f, 1.5f, -6.0f, 0, 0}},
			{{-0.8f, -0.3f, -1.5f, -0.7f, 1.6f}, {0.9f, -0.2f, -2.5f, 2.2f, 1.5f}, {0.8f, 0.5f, -3.0f, 2.1f, -0.8f}, {-0.9f, 0.4f, -1.2f, -0.6f, -0.5f}}};
		for (const auto& raafQuad : s_aaafCorners)
		{
			GXBegin(GX_QUADS, GX_VTXFMT0, 4);
			for (const f32* pf : raafQuad)
			{
				GXPosition3f32(pf[0], pf[1], pf[2]);
				GXColor1u32(uColour);
				GXTexCoord2f32(pf[3], pf[4]);
			}
			GXEnd();
		}
	}

	// Stage 0 computes the rasterised colour times konst colour 0.
	static void KonstStage()
	{
		GXSetTevKColor(GX_KCOLOR0, GXColor{200, 150, 100, 230});
		GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
		GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
		GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_RASC, GX_CC_KONST, GX_CC_ZERO);
		GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_RASA, GX_CA_KONST, GX_CA_ZERO);
	}

	// The colours and depths of the frame's iSize x iSize pixels at the top from column iX0, row by row.
	static std::vector<u32> ColoursAndDepths(int iX0, int iSize)
	{
		std::vector<u32> auFrame;
		for (int y = 0; y < iSize; ++y)
		{
			auFrame.insert(auFrame.end(), g_xHostGXEfb.m_aauColour[y] + iX0, g_xHostGXEfb.m_aauColour[y] + iX0 + iSize);
			auFrame.insert(auFrame.end(), g_xHostGXEfb.m_aauZ[y] + iX0, g_xHostGXEfb.m_aauZ[y] + iX0 + iSize);
		}
		return auFrame;
	}

	// Each variant's frame (fnDraw(variant, reference)) drawn both ways must agree; together the
	// reference frames must hold more than uValues values.
	template <typename DRAW> static void CompareVariants(u32 uVariants, DRAW fnDraw, size_t uValues)
	{
		std::set<u32> xValues;
		for (u32 uVariant = 0; uVariant < uVariants; ++uVariant)
		{
			const std::vector<u32> auFast = fnDraw(uVariant, false), auReference = fnDraw(uVariant, true);
			const u32* puFast = auFast.data();
			const u32* puReference = auReference.data();
			size_t uDiffering = 0;
			for (size_t i = 0, uValues = auFast.size(); i < uValues; ++i)
			{
				uDiffering += puFast[i] != puReference[i];
				if (NewValue(puReference, i))
					xValues.insert(puReference[i]);
			}
			EXPECT_EQ(uDiffering, 0u) << "variant " << uVariant;
		}
		EXPECT_GT(xValues.size(), uValues) << "the variants draw too few values to compare";
	}

	u8 m_aaucTexture[4][32 * 1024 * 2];
	bool m_bScreenPasses = false; // the trials draw screen passes: quads whose stages each read one texture channel
	bool m_bUniform = false;	  // every texture one texel throughout, every primitive one colour per channel
	bool m_bUniformTextures = false; // every texture one texel throughout, under shaded primitives
	bool m_bRepeatPow2 = false; // every texture bilinear, one level, repeating at power-of-two sizes
	bool m_bClampOrPow2 = false; // every texture bilinear, one level, each axis clamped or repeating at a power-of-two size
};

TEST_F(GXReferencePathTest, RandomSetUpsDrawTheSameBothWays)
{
	CompareTrials();
}

TEST_F(GXReferencePathTest, RandomScreenPassesDrawTheSameBothWays)
{
	m_bScreenPasses = true;
	CompareTrials();
}

TEST_F(GXReferencePathTest, UniformTexturesAndOneColourPrimitivesDrawTheSameBothWays)
{
	m_bUniform = true; // a primitive is one colour: a trial draws a few
	CompareTrials(10);
	m_bScreenPasses = true;
	CompareTrials(10);
}

// Bilinear textures repeating at power-of-two sizes, whose taps the span sampler gathers several
// pixels at a time.
TEST_F(GXReferencePathTest, BilinearRepeatingPowerOfTwoTexturesDrawTheSameBothWays)
{
	m_bRepeatPow2 = true;
	CompareTrials();
}

// Bilinear textures clamped (any height) or repeating at a power-of-two size, each axis its own,
// whose taps the span sampler also gathers several pixels at a time (with the 512-bit unit, each row's
// two taps as one pair where no sample of a step has them clamped or wrapped apart, else one by one,
// or, where a step's samples lie on one or two neighbouring texel rows and within fifteen columns,
// picked from those rows' texels loaded whole: the trials' quads have all three); the screen passes'
// halved glow texture and the sky box's faces are such.
TEST_F(GXReferencePathTest, BilinearClampedTexturesDrawTheSameBothWays)
{
	m_bClampOrPow2 = true;
	CompareTrials();
	m_bScreenPasses = true;
	CompareTrials();
}

// A uniform texture's samples need no coordinates on the fast path, whatever the primitive's colours.
TEST_F(GXReferencePathTest, UniformTexturesUnderShadedPrimitivesDrawTheSameBothWays)
{
	m_bUniformTextures = true;
	CompareTrials();
}

// Each alpha compare (the two functions at references 64 and 192, every way of combining them) is a
// row of a quad whose alpha runs through every value across 256 pixels, blended or stored, over a
// background of two depths; each frame takes one depth test (every function, with and without update,
// before or after the TEV), its stages passing the vertex colour on or computing it with a konst
// colour (the two halves of the variants), blended or stored. Colours and depths must agree both ways.
TEST_F(GXReferencePathTest, EveryAlphaCompareAndDepthTestDrawsTheSameBothWays)
{
	auto DrawFrame = [this](u32 uVariant, bool bReference) {
		StripedFrame(bReference, 0, 256, 16);
		if (uVariant & 16)
			KonstStage();
		GXSetBlendMode((uVariant ^ (uVariant >> 3)) & 1 ? GX_BM_BLEND : GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
		GXSetZMode(GX_TRUE, static_cast<GXCompare>(uVariant & 7), (uVariant >> 3) & 1);
		GXSetZCompLoc((uVariant >> 4) & 1);
		for (u32 uRow = 0; uRow < 256; ++uRow)
		{
			GXSetAlphaCompare(static_cast<GXCompare>(uRow & 7), 64, static_cast<GXAlphaOp>((uRow >> 6) & 3),
							  static_cast<GXCompare>((uRow >> 3) & 7), 192);
			const f32 y = static_cast<f32>(uRow);
			GXBegin(GX_QUADS, GX_VTXFMT0, 4);
			Vertex(0, y, 0.5f, 0xC08040FFu & 0xFFFFFF00u);
			Vertex(256, y, 0.5f, 0x40C080FFu);
			Vertex(256, y + 1, 0.5f, 0x40C080FFu);
			Vertex(0, y + 1, 0.5f, 0xC08040FFu & 0xFFFFFF00u);
			GXEnd();
		}
		return ColoursAndDepths(0, 256);
	};
	CompareVariants(32, DrawFrame, 500);
}

// A texture drawn through one stage that passes its bilinear samples on, as a sky box's faces draw
// (modulated by a white vertex colour, or replacing it), over perspective quads magnifying and
// minifying it, over a background of two depths: each frame takes one depth test (none, less or equal
// without update, before or after the TEV, or less with update), one wrap (clamped, or repeating at a
// power-of-two size), and one of four vertex colours and alpha compares under which the samples are
// not stored as they stand (a colour that is not white, a compare that fails for some). Colours and
// depths must agree both ways.
TEST_F(GXReferencePathTest, PerspectiveQuadsPassingBilinearSamplesOnDrawTheSameBothWays)
{
	auto DrawFrame = [this](u32 uVariant, bool bReference) {
		StripedFrame(bReference, 0, 256, 16);
		const u32 uKind = (uVariant >> 3) & 3; // white modulated, replaced, not white, a failing alpha compare
		GXSetAlphaCompare(uKind == 3 ? GX_GREATER : GX_ALWAYS, 128, GX_AOP_AND, GX_ALWAYS, 0);
		static const GXCompare s_aeDepth[4] = {GX_ALWAYS, GX_LEQUAL, GX_LEQUAL, GX_LESS};
		GXSetZMode((uVariant & 3) != 0, s_aeDepth[uVariant & 3], (uVariant & 3) == 3);
		GXSetZCompLoc((uVariant & 3) == 2);
		PerspectiveTexturedQuads(uVariant & 4, uKind == 1 ? GX_REPLACE : GX_MODULATE, uKind == 2 ? 0xFFE0C0FFu : 0xFFFFFFFFu);
		return ColoursAndDepths(0, 256);
	};
	CompareVariants(32, DrawFrame, 5000);
}

// The same faces' samples stored as they stand under each depth test that writes no depth, made
// before or after the TEV (the variants), over the background of two depths: the pixels each test
// keeps, and only those, take the samples. Colours and depths must agree both ways.
TEST_F(GXReferencePathTest, SamplesStoredUnderEveryDepthTestWithoutUpdateDrawTheSameBothWays)
{
	auto DrawFrame = [this](u32 uVariant, bool bReference) {
		StripedFrame(bReference, 0, 256, 16);
		GXSetZMode(GX_TRUE, static_cast<GXCompare>(uVariant & 7), GX_FALSE);
		GXSetZCompLoc((uVariant >> 3) & 1);
		PerspectiveTexturedQuads(false, GX_MODULATE, 0xFFFFFFFFu);
		return ColoursAndDepths(0, 256);
	};
	CompareVariants(16, DrawFrame, 5000);
}

// Draws of triangles whose first texture coordinate is one value all over them (a surface's tag read
// as a coordinate), among others where it varies, small ones (spans of short rows) and larger ones,
// over a random texture (format, filter, wrap, levels): each frame takes one of six set-ups, a stage
// reading the texel's colour and alpha, its alpha alone (one channel), its colour and then its alpha
// again in a second stage (a kept sample), its colour at a coordinate offset by an indirect stage
// (whose own coordinate is the varying one or the same), its colour times a konst colour of one
// channel (the others, zero, leave the texel's unread) with a second texture's colour added by the
// next stage (at its own coordinate, or that plus the first stage's), or its texels passed on as they
// are; under a depth test of less or equal, or always. Colours and depths must agree both ways.
TEST_F(GXReferencePathTest, TrianglesOfOneTextureCoordinateDrawTheSameBothWays)
{
	auto Stage = [](GXTevStageID eStage, GXTevColorArg eB, GXTevColorArg eD, GXTevAlphaArg eAlphaB, GXTevAlphaArg eAlphaD) {
		GXSetTevOrder(eStage, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
		GXSetTevColorIn(eStage, GX_CC_ZERO, eB, GX_CC_RASC, eD);
		GXSetTevAlphaIn(eStage, GX_CA_ZERO, eAlphaB, GX_CA_RASA, eAlphaD);
		GXSetTevColorOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
		GXSetTevAlphaOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	};
	auto DrawFrame = [this, Stage](u32 uVariant, bool bReference) {
		StripedFrame(bReference, 0, 256, 16);
		Random xRandom{uVariant + 1};
		for (auto& raucTexture : m_aaucTexture)
			for (u8& ruc : raucTexture)
				ruc = static_cast<u8>(xRandom.Next());
		RandomTexture(xRandom, 0);
		RandomTexture(xRandom, 1);
		RandomCoordinates(xRandom);
		const u32 uSetUp = (uVariant >> 1) % 6;
		const bool bOther = (uVariant >> 2) & 1;
		GXSetNumTevStages(uSetUp == 2 || uSetUp == 4 ? 2 : 1);
		if (uSetUp == 1)
			Stage(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXA, GX_CA_ZERO, GX_CA_RASA);
		else if (uSetUp == 5)
			Stage(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CA_ZERO, GX_CA_RASA);
		else
			Stage(GX_TEVSTAGE0, GX_CC_TEXC, GX_CC_ZERO, uSetUp == 2 || uSetUp == 4 ? GX_CA_ZERO : GX_CA_TEXA, GX_CA_ZERO);
		if (uSetUp == 2)
			Stage(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_CPREV, GX_CA_TEXA, GX_CA_ZERO);
		if (uSetUp == 4) // the tag pass: the texel times a konst colour of one channel, then map 1's texel added
		{
			static const GXColor s_axKonst[3] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
			GXSetTevKColor(GX_KCOLOR0, s_axKonst[uVariant % 3]);
			GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
			GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO);
			Stage(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_CPREV, GX_CA_ZERO, GX_CA_RASA);
			GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD3, GX_TEXMAP1, GX_COLOR0A0);
			GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
			if (bOther) // map 1 at its coordinate plus stage 0's
				GXSetTevIndirect(GX_TEVSTAGE1, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_OFF, GX_ITW_OFF, GX_ITW_OFF, GX_TRUE, GX_FALSE,
								 GX_ITBA_OFF);
		}
		if (uSetUp == 5) // the texels stored as they are
			GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
		if (uSetUp == 3)
		{
			GXSetNumIndStages(1);
			GXSetIndTexOrder(GX_INDTEXSTAGE0, bOther ? GX_TEXCOORD0 : GX_TEXCOORD3, GX_TEXMAP1);
			const f32 aafM[2][3] = {{0.5f, -0.25f, 0}, {0.25f, 0.5f, 0}};
			GXSetIndTexMtx(GX_ITM_0, aafM, 1);
			GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_STU, GX_ITM_0, GX_ITW_OFF, GX_ITW_OFF, GX_FALSE, GX_FALSE,
							 GX_ITBA_OFF);
		}
		GXSetZMode(GX_TRUE, uVariant & 1 ? GX_ALWAYS : GX_LEQUAL, GX_TRUE);
		SetPixelProjection();
		VertexDescription();
		for (int d = 0; d < 48; ++d) // draws of four triangles, three in four of one coordinate throughout
		{
			const bool bOne = d % 4 != 0;
			const f32 s = xRandom.Range(-2, 3), u = xRandom.Range(-2, 3);
			GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3 * 4);
			for (int t = 0; t < 4; ++t)
			{
				const f32 fSize = (d + t) % 8 ? 12.0f : 80.0f;
				const f32 x = xRandom.Range(0, 256 - fSize), y = xRandom.Range(0, 256 - fSize);
				for (int v = 0; v < 3; ++v)
				{
					GXPosition3f32(x + xRandom.Range(0, fSize), y + xRandom.Range(0, fSize), xRandom.Range(0.1f, 0.9f));
					GXColor1u32(xRandom.Next() << 8 | xRandom.Below(256));
					GXColor1u32(xRandom.Next() << 8 | xRandom.Below(256));
					GXTexCoord2f32(bOne ? s : xRandom.Range(-2, 3), bOne ? u : xRandom.Range(-2, 3));
					GXTexCoord2f32(xRandom.Range(-1, 2), xRandom.Range(-1, 2));
				}
			}
			GXEnd();
		}
		return ColoursAndDepths(0, 256);
	};
	CompareVariants(48, DrawFrame, 5000);
}

// Small triangles of one draw, overlapping one another at random depths with random colours and
// alphas, come to the pixel stage as spans of short rows wherever the stages compute: each frame
// takes one depth test (every function, with and without update, before or after the TEV; none in
// place of never without update), stored or blended by one of three pairs of factors, under one of
// five alpha compares (always, one bound, a range, outside a range, two values). They lie along the
// frame's right edge, where rows end at its last column. Colours and depths must agree both ways.
TEST_F(GXReferencePathTest, ShortRowsOfOverlappingTrianglesDrawTheSameBothWays)
{
	constexpr int RIGHT = HOST_GX_EFB_WIDTH - 128;
	struct AlphaCompare
	{
		GXCompare m_e0;
		u8 m_uc0;
		GXAlphaOp m_eOp;
		GXCompare m_e1;
		u8 m_uc1;
	};
	static const AlphaCompare s_axCompares[5] = {{GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0},
												 {GX_GREATER, 100, GX_AOP_AND, GX_ALWAYS, 0},
												 {GX_GREATER, 64, GX_AOP_AND, GX_LESS, 192},
												 {GX_LESS, 64, GX_AOP_OR, GX_GREATER, 192},
												 {GX_EQUAL, 64, GX_AOP_OR, GX_GEQUAL, 128}};
	auto DrawFrame = [this](u32 uVariant, bool bReference) {
		StripedFrame(bReference, RIGHT, 128, 8);
		Random xRandom{uVariant + 1};
		KonstStage();
		const AlphaCompare& rxCompare = s_axCompares[(uVariant + uVariant / 8) % 5];
		GXSetAlphaCompare(rxCompare.m_e0, rxCompare.m_uc0, rxCompare.m_eOp, rxCompare.m_e1, rxCompare.m_uc1);
		static const GXBlendFactor s_aaeFactors[3][2] = {
			{GX_BL_SRCALPHA, GX_BL_INVSRCALPHA}, {GX_BL_ONE, GX_BL_ONE}, {GX_BL_DSTALPHA, GX_BL_SRCCLR}};
		const u32 uBlend = (uVariant >> 5) & 3;
		GXSetBlendMode(uBlend ? GX_BM_BLEND : GX_BM_NONE, uBlend ? s_aaeFactors[uBlend - 1][0] : GX_BL_ONE,
					   uBlend ? s_aaeFactors[uBlend - 1][1] : GX_BL_ZERO, GX_LO_CLEAR);
		GXSetZMode((uVariant & 15) != 0, static_cast<GXCompare>(uVariant & 7), (uVariant >> 3) & 1);
		GXSetZCompLoc((uVariant >> 4) & 1);
		GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3 * 300);
		for (int t = 0; t < 300; ++t)
		{
			const f32 x = RIGHT + xRandom.Range(-4, 124), y = xRandom.Range(-4, 124);
			for (int v = 0; v < 3; ++v)
				Vertex(x + xRandom.Range(0, 12), y + xRandom.Range(0, 12), xRandom.Range(0.1f, 0.9f), xRandom.Next() << 8 | xRandom.Below(256));
		}
		GXEnd();
		return ColoursAndDepths(RIGHT, 128);
	};
	CompareVariants(128, DrawFrame, 5000);
}
} // namespace
