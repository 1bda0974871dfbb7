/*
 * Collects a texture-environment set-up in fixed arrays and replays it as GX calls. The record
 * constructors fill in neutral defaults, so a caller spells out just what differs, and the Add
 * methods append records whose position becomes their GX number. Pointers, konst colours and swap
 * tables are kept by slot, and Dispatch skips a slot whose pointer is null or whose bit is clear.
 * Dispatch leaves the descriptor unchanged, so it can be built once, patched and sent again, as
 * long as the objects it points at still exist.
 */
#include "Project/Vandrels/Game/Wii/SpecialFX/TevDescriptor.h"

#include <cassert>

#include "Host/GX/GX.h"

u32 TevDescriptor::s_uDispatchCount = 0;

namespace
{
// The GX id of each matrix slot (the last, the identity, is never loaded).
constexpr u32 kauMatrixIds[11] = {GX_TEXMTX0, GX_TEXMTX1, GX_TEXMTX2, GX_TEXMTX3, GX_TEXMTX4, GX_TEXMTX5,
								  GX_TEXMTX6, GX_TEXMTX7, GX_TEXMTX8, GX_TEXMTX9, GX_IDENTITY};

// 255 x f truncated, held to 0..255 (NaN gives 0).
u8 KonstChannel(f32 f)
{
	const f32 fScaled = 255.0f * f;
	// The test is negated because comparisons with NaN are false: NaN returns here with the
	// negatives instead of reaching the cast.
	if (!(fScaled >= 0.0f))
		return 0;
	// The upper bound is tested before the cast, since converting a float beyond the range of u8
	// is undefined. 0.5 gives 127.5, stored as 127.
	return fScaled >= 255.0f ? 255 : u8(fScaled);
}

bool ReadsKonst(const TevColourStage& rx)
{
	for (GXTevColorArg e : rx.m_Inputs)
		if (e == GX_CC_KONST)
			return true;
	return false;
}

bool ReadsKonst(const TevAlphaStage& rx)
{
	for (GXTevAlphaArg e : rx.m_Inputs)
		if (e == GX_CA_KONST)
			return true;
	return false;
}
} // namespace

// A stage adds d to the blend of a and b by c, so three zeros with CPREV as d let the previous
// colour through unchanged.
TevColourStage::TevColourStage()
	: TevColourStage(GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV, GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0,
					 GX_TEV_KCSEL_K0)
{
}

TevColourStage::TevColourStage(GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, GXTevRegID eDest,
							   GXTevOp eOp, GXTevBias eBias, GXTevScale eScale, u8 ucClamp, GXTevKColorSel eKColorSel)
	: m_Inputs{a, b, c, d}, m_Dest(eDest), m_Op(eOp), m_Bias(eBias), m_Scale(eScale), m_Clamp(ucClamp),
	  m_kColorSel(eKColorSel)
{
}

TevAlphaStage::TevAlphaStage()
	: TevAlphaStage(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, 0,
					GX_TEV_KASEL_K0_A)
{
}

// The initialisers follow this struct's member order, where m_Dest comes after m_Clamp; the
// parameters keep the colour half's order.
TevAlphaStage::TevAlphaStage(GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d, GXTevRegID eDest,
							 GXTevOp eOp, GXTevBias eBias, GXTevScale eScale, u8 ucClamp, GXTevKAlphaSel eKAlphaSel)
	: m_Inputs{a, b, c, d}, m_Op(eOp), m_Bias(eBias), m_Scale(eScale), m_Clamp(ucClamp), m_Dest(eDest),
	  m_kAlphaSel(eKAlphaSel)
{
}

TevStageIndirection::TevStageIndirection()
	: m_bActive(false), m_ID(GX_INDTEXSTAGE0), m_IndTexMtxID(GX_ITM_OFF), m_Format(GX_ITF_8), m_Bias(GX_ITB_NONE),
	  m_Matrix(GX_ITM_OFF), m_WrapS(GX_ITW_OFF), m_WrapT(GX_ITW_OFF), m_AddPrev(0), m_IndLod(0), m_Alpha(GX_ITBA_OFF)
{
}

TevStageIndirection::TevStageIndirection(GXIndTexStageID eIndStage, GXIndTexMtxID eMatrix) : TevStageIndirection()
{
	m_bActive = true;
	m_ID = eIndStage;
	m_Matrix = eMatrix;
	// GX_ITW_0 drops the stage's own coordinate, so the indirect offset alone addresses the map. A
	// stage with GX_TEXCOORD_NULL can thus use its map as a lookup table.
	m_WrapS = m_WrapT = GX_ITW_0;
}

TevStage::TevStage()
	: m_TexCoordID(GX_TEXCOORD_NULL), m_TexMapID(GX_TEXMAP_NULL), m_ChannelID(GX_COLOR_NULL), m_RasSwap(GX_TEV_SWAP0),
	  m_TexSwap(GX_TEV_SWAP0)
{
}

// m_Indirection keeps its inactive default here, so Dispatch makes the stage direct.
TevStage::TevStage(const TevColourStage& rxColour, const TevAlphaStage& rxAlpha, GXTexCoordID eTexCoord,
				   GXTexMapID eTexMap, GXChannelID eChannel, GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap)
	: m_Colour(rxColour), m_Alpha(rxAlpha), m_TexCoordID(eTexCoord), m_TexMapID(eTexMap), m_ChannelID(eChannel),
	  m_RasSwap(eRasSwap), m_TexSwap(eTexSwap)
{
}

TevStage::TevStage(const TevAlphaStage& rxAlpha, const TevStageIndirection& rxIndirection, GXTexCoordID eTexCoord,
				   GXTexMapID eTexMap, GXChannelID eChannel, GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap)
	: TevStage(TevColourStage(), rxAlpha, eTexCoord, eTexMap, eChannel, eRasSwap, eTexSwap)
{
	// Assigned in the body because a delegating constructor cannot also initialise members.
	m_Indirection = rxIndirection;
}

TevStage::TevStage(const TevAlphaStage& rxAlpha, GXTexCoordID eTexCoord, GXTexMapID eTexMap, GXChannelID eChannel,
				   GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap)
	: TevStage(TevColourStage(), rxAlpha, eTexCoord, eTexMap, eChannel, eRasSwap, eTexSwap)
{
}

TevStage::TevStage(const TevColourStage& rxColour, GXTexCoordID eTexCoord, GXTexMapID eTexMap, GXChannelID eChannel,
				   GXTevSwapSel eRasSwap, GXTevSwapSel eTexSwap)
	: TevStage(rxColour, TevAlphaStage(), eTexCoord, eTexMap, eChannel, eRasSwap, eTexSwap)
{
}

TexGen::TexGen() : TexGen(0) {}

// GX numbers these sources consecutively, so 3 gives GX_TG_TEX3; uTexCoord must be 0 to 7.
TexGen::TexGen(u32 uTexCoord) : TexGen(GX_TG_MTX2x4, GXTexGenSrc(GX_TG_TEX0 + uTexCoord), GX_IDENTITY) {}

TexGen::TexGen(GXTexGenType eFunc, GXTexGenSrc eSource, u32 uMatrix) : m_func(eFunc), m_src_param(eSource), m_mtx(uMatrix) {}

TevSwap::TevSwap() : TevSwap(GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA) {}

TevSwap::TevSwap(GXTevColorChan r, GXTevColorChan g, GXTevColorChan b, GXTevColorChan a) : m_r(r), m_g(g), m_b(b), m_a(a) {}

TevIndirection::TevIndirection() : TevIndirection(GX_TEXCOORD0, GX_TEXMAP0) {}

TevIndirection::TevIndirection(GXTexCoordID eTexCoord, GXTexMapID eTexMap) : m_TexCoord(eTexCoord), m_TexMap(eTexMap) {}

// 15 sets bits 0 to 3, so a descriptor with no swaps of its own still resets the four tables an
// earlier set-up may have changed.
TevDescriptor::TevDescriptor()
	: m_uNumStages(0), m_uNumTexGens(0), m_uNumIndirections(0), m_uPresentKonst(0), m_uNumColours(0), m_uPresentSwaps(15),
	  m_Textures{}, m_Tluts{}, m_Konsts{}, m_TexMtxs{}
{
}

void TevDescriptor::AddStage(const TevStage& rxStage)
{
	assert(m_uNumStages < kuMaxStages);
	if (m_uNumStages < kuMaxStages)
		m_Stages[m_uNumStages++] = rxStage;
}

// The first generator added feeds GX_TEXCOORD0, the next GX_TEXCOORD1, so the order of calls must
// match the coordinates the stages name.
void TevDescriptor::AddTexgen(const TexGen& rxTexGen)
{
	assert(m_uNumTexGens < kuMaxTexGens);
	if (m_uNumTexGens < kuMaxTexGens)
		m_TexGens[m_uNumTexGens++] = rxTexGen;
}

void TevDescriptor::AddIndirection(const TevIndirection& rxIndirection)
{
	assert(m_uNumIndirections < kuMaxIndirections);
	if (m_uNumIndirections < kuMaxIndirections)
		m_Indirections[m_uNumIndirections++] = rxIndirection;
}

// Matrix ids are three apart: 36 gives (36 - 30) / 3 = slot 2.
u32 TevDescriptor::MatrixSlot(u32 uTexMtx) { return uTexMtx >= GX_TEXMTX1 && uTexMtx <= GX_TEXMTX9 ? (uTexMtx - GX_TEXMTX0) / 3 : 0; }

// The reference is to the stored pointer, for the caller to assign. Later changes to the rows it
// points at show at the next Dispatch.
TevDescriptor::Matrix3x4& TevDescriptor::Matrix(u32 uTexMtx) { return m_TexMtxs[MatrixSlot(uTexMtx)]; }

GXColor& TevDescriptor::Konst(u32 k)
{
	// Asking for the reference is enough to mark the colour; if nothing is assigned, Dispatch
	// loads the value already stored, zero at first. k must be below 4.
	m_uPresentKonst |= 1u << k;
	return m_Konsts[k];
}

void TevDescriptor::SetKonst(u32 k, f32 r, f32 g, f32 b, f32 a)
{
	// Fractions are dropped: 2/7 in a channel is 72.86 after scaling and is stored as 72.
	Konst(k) = GXColor{KonstChannel(r), KonstChannel(g), KonstChannel(b), KonstChannel(a)};
}

void TevDescriptor::Dispatch() const
{
	++s_uDispatchCount;
	GXSetNumChans(u8(m_uNumColours));
	for (u32 k = 0; k < kuNumKonsts; ++k)
		if (m_uPresentKonst & (1u << k))
			GXSetTevKColor(GXTevKColorID(k), m_Konsts[k]);
	// Palettes go in before the textures that may look their colours up through them.
	for (u32 i = 0; i < kuNumTluts; ++i)
		if (m_Tluts[i])
			GXLoadTlut(m_Tluts[i], i);
	for (u32 i = 0; i < kuNumTextures; ++i)
		if (m_Textures[i])
			GXLoadTexObj(m_Textures[i], GXTexMapID(i));
	for (u32 i = 0; i < kuNumMatrices; ++i)
		if (m_TexMtxs[i])
			GXLoadTexMtxImm(m_TexMtxs[i], kauMatrixIds[i], GX_MTX3x4);
	for (u32 i = 0; i < kuNumSwaps; ++i)
		if (m_uPresentSwaps & (1u << i))
		{
			const TevSwap& rx = m_TevSwaps[i];
			GXSetTevSwapModeTable(GXTevSwapSel(i), rx.m_r, rx.m_g, rx.m_b, rx.m_a);
		}
	// SetNumTexGens can change this count without AddTexgen. It must not pass 8, and generators
	// never filled in read texture coordinate 0.
	GXSetNumTexGens(u8(m_uNumTexGens));
	for (u32 i = 0; i < m_uNumTexGens; ++i)
		GXSetTexCoordGen2(GXTexCoordID(i), m_TexGens[i].m_func, m_TexGens[i].m_src_param, m_TexGens[i].m_mtx, GX_FALSE,
						  GX_PTIDENTITY);
	// The indirect matrices are not part of the descriptor: a stage using GX_ITM_0 relies on
	// GXSetIndTexMtx having been called separately.
	GXSetNumIndStages(u8(m_uNumIndirections));
	for (u32 i = 0; i < m_uNumIndirections; ++i)
		GXSetIndTexOrder(GXIndTexStageID(i), m_Indirections[i].m_TexCoord, m_Indirections[i].m_TexMap);
	// Lowering m_uNumStages before a dispatch leaves the later stages stored but unused.
	GXSetNumTevStages(u8(m_uNumStages));
	for (u32 i = 0; i < m_uNumStages; ++i)
	{
		const GXTevStageID eStage = GXTevStageID(i);
		const TevStage& rxStage = m_Stages[i];
		GXSetTevSwapMode(eStage, rxStage.m_RasSwap, rxStage.m_TexSwap);
		GXSetTevOrder(eStage, rxStage.m_TexCoordID, rxStage.m_TexMapID, rxStage.m_ChannelID);
		const TevStageIndirection& rxInd = rxStage.m_Indirection;
		// The direct branch is needed too, or a stage would keep the indirect lookup an earlier
		// set-up gave it.
		if (rxInd.m_bActive)
			GXSetTevIndirect(eStage, rxInd.m_ID, rxInd.m_Format, rxInd.m_Bias, rxInd.m_Matrix, rxInd.m_WrapS, rxInd.m_WrapT,
							 rxInd.m_AddPrev ? GX_TRUE : GX_FALSE, rxInd.m_IndLod ? GX_TRUE : GX_FALSE, rxInd.m_Alpha);
		else
			GXSetTevDirect(eStage);
		const TevColourStage& c = rxStage.m_Colour;
		// Without a konst input the selection has no effect on the result, so the call is saved
		// and the old selection stays.
		if (ReadsKonst(c))
			GXSetTevKColorSel(eStage, c.m_kColorSel);
		GXSetTevColorIn(eStage, c.m_Inputs[0], c.m_Inputs[1], c.m_Inputs[2], c.m_Inputs[3]);
		GXSetTevColorOp(eStage, c.m_Op, c.m_Bias, c.m_Scale, c.m_Clamp ? GX_TRUE : GX_FALSE, c.m_Dest);
		const TevAlphaStage& a = rxStage.m_Alpha;
		if (ReadsKonst(a))
			GXSetTevKAlphaSel(eStage, a.m_kAlphaSel);
		GXSetTevAlphaIn(eStage, a.m_Inputs[0], a.m_Inputs[1], a.m_Inputs[2], a.m_Inputs[3]);
		// The hardware takes the pixel from GX_TEVPREV, so the last counted stage has to write its
		// colour and alpha there.
		GXSetTevAlphaOp(eStage, a.m_Op, a.m_Bias, a.m_Scale, a.m_Clamp ? GX_TRUE : GX_FALSE, a.m_Dest);
	}
}
