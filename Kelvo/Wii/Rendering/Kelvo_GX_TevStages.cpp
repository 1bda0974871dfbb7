// The graphics layer's default combiner set-up for a material.
#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationOutput.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
constexpr unsigned int kuFlagAdditive = 0x1;	// the texture added to the lit colour
constexpr unsigned int kuFlagAlphaTested = 0x2; // alpha from the texture, tested and blended
constexpr int kiAlphaTestReference = 10;

// One stage: colour d + (1 - c) a + c b and alpha the same over its own inputs, added with no bias,
// clamped, into PREV; the colour half scaled by eScale. It reads texture coordinate 0 and colour
// channel 0 and samples eMap, through swap table eTexSwap.
void Stage(GXTevStageID eStage, GXTexMapID eMap, GXTevSwapSel eTexSwap, const GXTevColorArg (&aeColour)[4],
		   const GXTevAlphaArg (&aeAlpha)[4], GXTevScale eScale)
{
	GXSetTevOrder(eStage, GX_TEXCOORD0, eMap, GX_COLOR0A0);
	GXSetTevSwapMode(eStage, GX_TEV_SWAP0, eTexSwap);
	GXSetTevColorIn(eStage, aeColour[0], aeColour[1], aeColour[2], aeColour[3]);
	GXSetTevAlphaIn(eStage, aeAlpha[0], aeAlpha[1], aeAlpha[2], aeAlpha[3]);
	GXSetTevColorOp(eStage, GX_TEV_ADD, GX_TB_ZERO, eScale, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

constexpr GXTevAlphaArg kaeNoAlpha[4] = {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO};

void AlphaTest(bool bOn)
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestAlphaTest(bOn, kiAlphaTestReference);
	if (bOn)
		rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_NORMAL);
}
} // namespace

void Kelvo_GX::InitialiseTevStages(unsigned int uMaterialFlags, unsigned int uFirstStage, unsigned int uTexGenIndex,
								   const Kelvo_TextureAnimationOutput* pxAnim)
{
	const GXTevStageID s0 = GXTevStageID(uFirstStage), s1 = GXTevStageID(uFirstStage + 1);
	for (unsigned int s = uFirstStage; s < uFirstStage + 3 && s < GX_MAX_TEVSTAGE; ++s)
		GXSetTevSwapMode(GXTevStageID(s), GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetNumTexGens(u8(uTexGenIndex + 1));
	if (pxAnim)
	{
		Mtx xOffset;
		MTXTrans(xOffset, pxAnim->m_fUOffset, pxAnim->m_fVOffset, 0.0f);
		GXLoadTexMtxImm(xOffset, GX_TEXMTX0, GX_MTX2x4);
		GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
	}
	else
		GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);

	// The lit colour in the first stage of all, the result so far in a later one.
	const GXTevColorArg eLit = uFirstStage == 0 ? GX_CC_RASC : GX_CC_CPREV;
	if (s_cTexturesLoaded == 0)
	{
		GXSetNumTevStages(u8(uFirstStage + 1));
		Stage(s0, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC}, kaeNoAlpha, GX_CS_SCALE_2);
	}
	else if (uMaterialFlags & kuFlagAdditive)
	{
		GXSetNumTevStages(u8(uFirstStage + 2));
		if (s_cTexturesLoaded == 2)
		{
			Stage(s0, GX_TEXMAP1, GX_TEV_SWAP1, {GX_CC_ZERO, GX_CC_TEXA, GX_CC_HALF, eLit}, kaeNoAlpha, GX_CS_SCALE_1);
			Stage(s1, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC, GX_CC_ZERO}, kaeNoAlpha,
				  GX_CS_SCALE_2);
		}
		else
		{
			Stage(s0, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO}, kaeNoAlpha, GX_CS_SCALE_2);
			Stage(s1, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV}, kaeNoAlpha,
				  GX_CS_SCALE_1);
		}
		AlphaTest(false);
	}
	else if (uMaterialFlags & kuFlagAlphaTested)
	{
		if (s_cTexturesLoaded == 2)
		{
			GXSetNumTevStages(u8(uFirstStage + 2));
			Stage(s0, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_ZERO, GX_CC_TEXC, eLit, GX_CC_ZERO}, kaeNoAlpha, GX_CS_SCALE_2);
			Stage(s1, GX_TEXMAP1, GX_TEV_SWAP1, {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV},
				  {GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO}, GX_CS_SCALE_1);
		}
		else
		{
			GXSetNumTevStages(u8(uFirstStage + 1));
			Stage(s0, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO},
				  {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA}, GX_CS_SCALE_2);
		}
		AlphaTest(true);
	}
	else
	{
		GXSetNumTevStages(u8(uFirstStage + 1));
		Stage(s0, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_ZERO, GX_CC_TEXC, eLit, GX_CC_ZERO},
			  {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_CS_SCALE_2);
		AlphaTest(false);
	}
}
