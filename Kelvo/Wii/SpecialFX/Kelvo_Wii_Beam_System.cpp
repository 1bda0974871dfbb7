// The console's beam drawing: per camera, every live beam as a ribbon facing the camera. Seen from the
// side it is a strip of 6 vertices from the near to the far end; seen end-on (its direction within
// 0.0002 of the line of sight) it is two fans of 4, one about each end. The texture is the beam texture
// bound once for the batch, the tile's corners its coordinates, and the first live beam's blend mode
// holds for the whole batch.
#include <cmath>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
constexpr int kiNotAddedYet = -3;
constexpr f32 kfEndOnLimit = 1.0f - 0.0002f;
int s_iBeamTexture = kiNotAddedYet;

u32 ColourByte(f32 f)
{
	const f32 fRounded = std::round(255.0f * f); // halves away from zero
	return fRounded <= 0.0f ? 0u : fRounded >= 255.0f ? 255u : u32(fRounded);
}

u32 Packed(const Kelvo_RGBA& rxColour)
{
	return ColourByte(rxColour.m_fR) << 24 | ColourByte(rxColour.m_fG) << 16 | ColourByte(rxColour.m_fB) << 8 | ColourByte(rxColour.m_fA);
}

Kelvo_Vector_3 Normalised(Kelvo_Vector_3 v)
{
	v.Normalise();
	return v;
}

void Vertex(const Kelvo_Vector_3& p, u32 uColour, f32 s, f32 t)
{
	GXPosition3f32(p.x, p.y, p.z);
	GXColor1u32(uColour);
	GXTexCoord2f32(s, t);
}

// The corners of the tile and their midpoints.
struct TileCoords
{
	f32 s1 = 0.0f, t1 = 0.0f, s2 = 1.0f, t2 = 1.0f, sm = 0.5f, tm = 0.5f;
};

TileCoords Tile(s32 iHandle)
{
	TileCoords c;
	if (const Kelvo_TiledTextureInfo* pxTile = Kelvo_TiledTextureManagement::GetTileInfo(iHandle))
	{
		c.s1 = pxTile->m_fu1;
		c.t1 = pxTile->m_fv1;
		c.s2 = pxTile->m_fu2;
		c.t2 = pxTile->m_fv2;
	}
	c.sm = (c.s1 + c.s2) * 0.5f;
	c.tm = (c.t1 + c.t2) * 0.5f;
	return c;
}

void AlphaMapStage()
{
	GXSetNumTevStages(2);
	GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL);
	GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
	GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_ZERO);
	GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}
} // namespace

void Kelvo_Beam_System::Platform_Initialise() { s_iBeamTexture = kiNotAddedYet; }
void Kelvo_Beam_System::Platform_Shutdown() {}

void Kelvo_Beam_System::Platform_RenderStart()
{
	if (s_iBeamTexture == kiNotAddedYet)
	{
		s_iBeamTexture = Kelvo_Texture_Management::AddTextureWithResetGroup("beams.tpl", Kelvo_Texture_Management::kuPersistentResetGroup, nullptr);
		Kelvo_Texture_Management::LoadTextures();
	}
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestZBufferWriteEnabled(false);
	rxStates.RequestTranslucencyMode(s_apxBeamPtrs[0]->m_eTranslucencyMode);
	rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
	rxStates.RequestTextureIndex(0, s_iBeamTexture < 0 ? Kelvo_Render_States::kiNotTracked : s_iBeamTexture);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetNumTexGens(1);
	GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetNumChans(1);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
	if (s_iBeamTexture >= 0 && Kelvo_GX::s_cTexturesLoaded == 2)
		AlphaMapStage();
}

void Kelvo_Beam_System::Platform_Render()
{
	// Without the beam texture the stage would show whatever texture was bound last: the beams then
	// go through the pass (releasing their holds) without being drawn.
	const bool bTextured = s_iBeamTexture >= 0 && Kelvo_GX::s_cTexturesLoaded != 0;
	for (s32 c = 0; c < Kelvo_Camera::GetNumberOfCameras() && u32(c) < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Render::Platform_ApplyCameraSettings();
		for (u32 i = 0; i < s_uNumActiveBeams; ++i)
		{
			if (bTextured)
				RenderBeam(*s_apxBeamPtrs[i]);
			s_apxBeamPtrs[i]->m_uBeamFlags &= ~Kelvo_Beam::kuDontUpdateUntilRenderedOnce;
		}
	}
}

void Kelvo_Beam_System::Platform_RenderEnd() { Kelvo_Render::CurrentStates.RequestZBufferWriteEnabled(true); }

void Kelvo_Beam_System::RenderBeam(Kelvo_Beam& rxBeam)
{
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	const Kelvo_Vector_3 F = rxCamera.Orientation.GetColumn3();
	const Kelvo_Vector_3 N = rxBeam.m_xNearPosition, P = rxBeam.CalcCurFarPos(), D = rxBeam.m_xDirection;
	const Kelvo_Vector_3 T = Normalised(rxCamera.Position - N);
	Kelvo_RGBA xNear, xFar;
	rxBeam.CalcCurColours(xNear, xFar);
	const u32 uNear = Packed(xNear), uFar = Packed(xFar);
	f32 rn = 0.0f, rf = 0.0f;
	rxBeam.CalcCurRadii(rn, rf);
	const TileCoords c = Tile(rxBeam.m_pxTemplate->iTileHandle);
	const f32 k = std::fabs(D * T);
	if (k <= kfEndOnLimit)
	{
		const Kelvo_Vector_3 S = Normalised(D ^ T);
		const Kelvo_Vector_3 A = Normalised(F ^ S), B = F ^ A;
		GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT3, 6);
		Vertex(N + A * rn, uNear, c.s1, c.t1);
		Vertex(N - B * rn, uNear, c.s1, c.tm);
		Vertex(N + B * rn, uNear, c.sm, c.t1);
		Vertex(P - B * rf, uFar, c.sm, c.t2);
		Vertex(P + B * rf, uFar, c.s2, c.tm);
		Vertex(P - A * rf, uFar, c.s2, c.t2);
		GXEnd();
	}
	else
	{
		const Kelvo_Vector_3 S = k >= 1.0f ? rxCamera.Orientation.GetColumn1() : Normalised(D ^ T);
		const Kelvo_Vector_3 U = Normalised(F ^ S), W = F ^ U;
		GXBegin(GX_TRIANGLEFAN, GX_VTXFMT3, 4);
		Vertex(N - W * rn, uNear, c.s1, c.tm);
		Vertex(N + U * rn, uNear, c.s1, c.t1);
		Vertex(N + W * rn, uNear, c.sm, c.t1);
		Vertex(N - U * rn, uNear, c.s1, c.t1);
		GXEnd();
		GXBegin(GX_TRIANGLEFAN, GX_VTXFMT3, 4);
		Vertex(P - W * rf, uFar, c.s2, c.tm);
		Vertex(P + U * rf, uFar, c.s2, c.t2);
		Vertex(P + W * rf, uFar, c.sm, c.t2);
		Vertex(P - U * rf, uFar, c.s2, c.t2);
		GXEnd();
	}
	Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER] += 4;
	Kelvo_Render::s_iNumTriPassesRendered += 4;
}
