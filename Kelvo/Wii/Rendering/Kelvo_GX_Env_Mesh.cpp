// An environment mesh's lights and vertex arrays.
#include "Kelvo/Wii/Rendering/Kelvo_GX_Env_Mesh.h"

#include <algorithm>

#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"

namespace
{
constexpr u32 kuMaxLights = 3;
constexpr int kiAttenuationStage = 3;

u8 ToChannel(f32 f) { return u8(std::clamp(f, 0.0f, 1.0f) * 255.0f); }

// Light i's term sits in colour channel 1's red, green or blue component.
void LoadLight(u32 i, const Kelvo_Photon* pxPhoton)
{
	GXLightObj xLight{};
	const GXLightID eLight = GXLightID(GX_LIGHT1 << i);
	const GXTevKColorID eKonst = GXTevKColorID(GX_KCOLOR1 + i);
	if (!pxPhoton)
	{
		GXInitLightColor(&xLight, GXColor{0, 0, 0, 0});
		GXInitLightPos(&xLight, 0.0f, 0.0f, 0.0f);
		GXInitLightDir(&xLight, 1.0f, 0.0f, 0.0f);
		GXInitLightDistAttn(&xLight, 1.0f, 0.05f, GX_DA_OFF);
		GXLoadLightObjImm(&xLight, eLight);
		GXSetTevKColor(eKonst, GXColor{0, 0, 0, 0});
		return;
	}
	const f32 fScale = pxPhoton->IsStatic() ? Kelvo_Photon_System::s_fShadowVolumeScale : 1.0f;
	const GXColor xColour{ToChannel(pxPhoton->m_fR * fScale), ToChannel(pxPhoton->m_fG * fScale),
						  ToChannel(pxPhoton->m_fB * fScale), 255};
	const Vec xWorld{pxPhoton->m_xPosition.x, pxPhoton->m_xPosition.y, pxPhoton->m_xPosition.z};
	Vec xView;
	MTXMultVec(Kelvo_GX::s_xViewMatrix, &xWorld, &xView);
	GXInitLightPos(&xLight, xView.x, xView.y, xView.z);
	GXInitLightColor(&xLight, GXColor{u8(i == 0 ? 128 : 0), u8(i == 1 ? 128 : 0), u8(i == 2 ? 128 : 0), 0});
	GXInitLightDir(&xLight, 1.0f, 0.0f, 0.0f);
	GXInitLightAttnA(&xLight, 1.0f, 0.0f, 0.0f);
	GXInitLightDistAttn(&xLight, 1.0f, 0.0f, GX_DA_OFF);
	GXLoadLightObjImm(&xLight, eLight);
	GXSetTevKColor(eKonst, xColour);
}

// The attenuation map looked up at the vertex's offset from the light: across the horizontal plane
// (texture coordinate 1 + 2i) and in height (2 + 2i), both generated from the position.
void LoadAttenuationCoordinates(u32 i, const Kelvo_Photon& rxPhoton)
{
	const Kelvo_Vector_3 d = rxPhoton.m_xPosition - Kelvo_GX_Environment::s_xMeshPos;
	const f32 s = 1.0f / (2.0f * rxPhoton.m_fRange);
	const f32 afXZ[2][4] = {{s, 0.0f, 0.0f, 0.5f - s * d.x}, {0.0f, 0.0f, s, 0.5f - s * d.z}};
	const f32 afY[2][4] = {{0.0f, s, 0.0f, 0.5f - s * d.y}, {0.0f, 0.0f, 0.0f, 0.5f}};
	const u32 uXZ = GX_TEXMTX0 + 3 * (1 + 2 * i), uY = GX_TEXMTX0 + 3 * (2 + 2 * i);
	GXLoadTexMtxImm(afXZ, uXZ, GX_MTX2x4);
	GXLoadTexMtxImm(afY, uY, GX_MTX2x4);
	GXSetTexCoordGen2(GXTexCoordID(GX_TEXCOORD1 + 2 * i), GX_TG_MTX2x4, GX_TG_POS, uXZ, GX_FALSE, GX_PTIDENTITY);
	GXSetTexCoordGen2(GXTexCoordID(GX_TEXCOORD2 + 2 * i), GX_TG_MTX2x4, GX_TG_POS, uY, GX_FALSE, GX_PTIDENTITY);
}

void SetStage(GXTevStageID eStage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, GXTevScale eScale,
			  GXTevRegID eOut)
{
	GXSetTevColorIn(eStage, a, b, c, d);
	GXSetTevAlphaIn(eStage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
	GXSetTevColorOp(eStage, GX_TEV_ADD, GX_TB_ZERO, eScale, GX_TRUE, eOut);
	GXSetTevAlphaOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, eOut);
}

// Three stages for light i: its diffuse term times both attenuation look-ups, times its colour, added
// to the vertex colour (light 0) or to what the lights before gave.
void LightStages(u32 i)
{
	const GXTevStageID t0 = GXTevStageID(3 * i), t1 = GXTevStageID(3 * i + 1), t2 = GXTevStageID(3 * i + 2);
	const GXTevRegID eReg = i == 0 ? GX_TEVPREV : GX_TEVREG0;
	const GXTevColorArg eRegArg = i == 0 ? GX_CC_CPREV : GX_CC_C0;
	GXSetTevOrder(t0, GXTexCoordID(GX_TEXCOORD1 + 2 * i), GX_TEXMAP3, GX_COLOR1A1);
	GXSetTevSwapMode(t0, GXTevSwapSel(GX_TEV_SWAP1 + i), GX_TEV_SWAP0);
	SetStage(t0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO, GX_CS_SCALE_2, eReg);
	GXSetTevOrder(t1, GXTexCoordID(GX_TEXCOORD2 + 2 * i), GX_TEXMAP3, GX_COLOR_NULL);
	GXSetTevSwapMode(t1, GX_TEV_SWAP0, GX_TEV_SWAP0);
	SetStage(t1, GX_CC_ZERO, GX_CC_TEXC, eRegArg, GX_CC_ZERO, GX_CS_SCALE_1, eReg);
	GXSetTevOrder(t2, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, i == 0 ? GX_COLOR0A0 : GX_COLOR_NULL);
	GXSetTevSwapMode(t2, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevKColorSel(t2, GXTevKColorSel(GX_TEV_KCSEL_K1 + i));
	if (i == 0)
		SetStage(t2, GX_CC_ZERO, GX_CC_CPREV, GX_CC_KONST, GX_CC_RASC, GX_CS_SCALE_1, GX_TEVPREV);
	else
		SetStage(t2, GX_CC_ZERO, GX_CC_C0, GX_CC_KONST, GX_CC_CPREV, GX_CS_SCALE_1, GX_TEVPREV);
}
} // namespace

// Dynamic lights only: the static world carries its static lighting in its vertex colours.
u32 Kelvo_GX_Env_Mesh::SetupLighting() const
{
	const Kelvo_Vector_3 xCentre = m_xBB.GetCentre();
	Kelvo_Photon_System::MakePhotonListForBoundingBox(m_xBB, xCentre, false, true, kuMaxLights, true);
	const u32 p = std::min(Kelvo_Photon_System::NumberOfLocalPhotons, kuMaxLights);
	GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN);
	GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE);
	for (u32 i = 0; i < kuMaxLights; ++i)
		LoadLight(i, i < p ? Kelvo_Photon_System::LocalPhotons[i].m_pxPhoton : nullptr);
	// Without an attenuation map the white texture stands in: a light then adds its colour by its
	// diffuse term alone, rather than by whatever an earlier pass left bound to map 3. The count of maps
	// the material's stages read is map 0's, which this bind must not change.
	const int iMap = Kelvo_GX_Environment::s_iAttenuationMap;
	const u8 ucMaterialMaps = Kelvo_GX::s_cTexturesLoaded;
	Kelvo_Render::CurrentStates.RequestTextureIndex(kiAttenuationStage, iMap != -1 ? iMap : Kelvo_Overlay_Quad::GetWhiteTexture());
	Kelvo_GX::s_cTexturesLoaded = ucMaterialMaps;
	for (u32 i = 0; i < p; ++i)
	{
		LoadAttenuationCoordinates(i, *Kelvo_Photon_System::LocalPhotons[i].m_pxPhoton);
		LightStages(i);
	}
	return p;
}

void Kelvo_GX_Env_Mesh::SetupArrays(unsigned int) const
{
	GXSetArray(GX_VA_POS, m_pxPositions, 12);
	Kelvo_GX_Environment::s_xMeshPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	if (!Kelvo_GX::s_bWireFrame)
	{
		if (Kelvo_GX_Environment::HasNormals())
			GXSetArray(GX_VA_NRM, Kelvo_GX_Environment::s_pxNormalTable, 12);
		GXSetArray(GX_VA_TEX0, m_psTexCoords, 4);
	}
	GXSetArray(GX_VA_CLR0, m_pcColours, 3);
	Kelvo_GX_Environment::s_pucNormalIndices = m_pucNormalIndices;
	Kelvo_GX_Environment::s_pusPositionMap = m_pusIndexMap;
}
