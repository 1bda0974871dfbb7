// The render-state cache's setters on this platform: each stores its value and sends it to the
// graphics processor.
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

#include "Host/GX/GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"

namespace
{
struct BlendMode
{
	GXBlendMode m_eMode;
	GXBlendFactor m_eSource, m_eDestination;
};

// Translucency modes 0-9; the later modes are only stored.
constexpr BlendMode kaxBlendModes[] = {
	{GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO},			  // OFF
	{GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA}, // NORMAL
	{GX_BM_BLEND, GX_BL_ZERO, GX_BL_INVSRCCLR},		  // INVCOLOUR
	{GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO},		  // COLOUR
	{GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_SRCCLR},		  // DOUBLECOLOUR
	{GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE},		  // GLOWING
	{GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO},		  // DARKENINGCOLOUR
	{GX_BM_BLEND, GX_BL_ZERO, GX_BL_ONE},			  // JUSTSETZ
	{GX_BM_BLEND, GX_BL_DSTALPHA, GX_BL_ZERO},		  // ALPHACOMPARE
	{GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ONE},			  // UGH
};
constexpr int kiNumBlendModes = sizeof(kaxBlendModes) / sizeof(kaxBlendModes[0]);
} // namespace

// A texture with an alpha map on the last stage has no next entry to mark: its alpha map is bound to
// the map after it, and the cache records the stage alone.
void Kelvo_Render_States::SetTextureIndex(int iStage, int iIndex)
{
	if (TextureIndex[iStage] == iIndex)
		return;
	TextureIndex[iStage] = iIndex;
	Kelvo_GX_Texture_Management::SetTextureIndex(iStage, iIndex);
	if (Kelvo_GX::s_cTexturesLoaded == 2 && iStage + 1 < kiNumTextureStages)
		TextureIndex[iStage + 1] = -iIndex;
}

void Kelvo_Render_States::SetDitheringMode(bool bOn)
{
	DitheringMode = bOn;
	GXSetDither(bOn ? GX_TRUE : GX_FALSE);
}

void Kelvo_Render_States::SetZBufferEnabled(bool bOn)
{
	ZBufferEnabled = bOn;
	Kelvo_GX::SetZBufferMode(ZBufferEnabled, ZBufferCompareMode, ZBufferWriteEnabled);
}

void Kelvo_Render_States::SetZBufferCompareMode(KELVO_ZBUFFERCMP_ID eMode)
{
	ZBufferCompareMode = eMode;
	Kelvo_GX::SetZBufferMode(ZBufferEnabled, ZBufferCompareMode, ZBufferWriteEnabled);
}

void Kelvo_Render_States::SetZBufferWriteEnabled(bool bOn)
{
	ZBufferWriteEnabled = bOn;
	Kelvo_GX::SetZBufferMode(ZBufferEnabled, ZBufferCompareMode, ZBufferWriteEnabled);
}

void Kelvo_Render_States::SetTranslucencyMode(KELVO_TRANSLUCENCY_MODE eMode)
{
	TranslucencyMode = eMode;
	if (eMode < 0 || eMode >= kiNumBlendModes)
		return;
	const BlendMode& rxBlend = kaxBlendModes[eMode];
	GXSetBlendMode(rxBlend.m_eMode, rxBlend.m_eSource, rxBlend.m_eDestination, GX_LO_NOOP);
	AlphaBlendingEnabled = eMode != KELVO_TRANSLUCENCY_OFF;
}

void Kelvo_Render_States::SetAlphaTest(bool bOn)
{
	AlphaTest = bOn;
	if (bOn)
	{
		GXSetAlphaCompare(GX_GREATER, static_cast<u8>(m_iAlphaTestRef & 0xFF), GX_AOP_AND, GX_ALWAYS, 0);
		GXSetZCompLoc(GX_FALSE);
	}
	else
	{
		GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
		GXSetZCompLoc(GX_TRUE);
	}
}

// CW culls the back faces, CCW the front ones.
void Kelvo_Render_States::SetCullMode(KELVO_CULLMODE_ID eMode)
{
	m_eCullMode = eMode;
	GXSetCullMode(eMode == KELVO_CULLMODE_CW ? GX_CULL_BACK : eMode == KELVO_CULLMODE_CCW ? GX_CULL_FRONT : GX_CULL_NONE);
}
