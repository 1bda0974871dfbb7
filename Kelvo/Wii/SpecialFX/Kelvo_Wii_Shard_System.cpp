// The console's shard drawing: each shard one triangle in the effect's colour, faded by the effect's
// fade, textured when its texture is loaded, blended normally over the scene without writing depth.
#include <cmath>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

// Sets the state shared by all shard effects. Platform_Render adds only the texture, the stage's
// operation and the camera, so it depends on this having run first.
void Kelvo_Shard_System::Platform_BeginRender()
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_NORMAL);
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(false);
	rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetNumChans(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetNumTexGens(1);
	GXSetNumTevStages(1);
}

// Only depth writing is put back; the other states stay as the shards left them.
void Kelvo_Shard_System::Platform_EndRender() { Kelvo_Render::CurrentStates.RequestZBufferWriteEnabled(true); }

void Kelvo_Shard_Effect::Platform_Render(u8 ucCameraMask)
{
	Kelvo_Render::CurrentStates.RequestTextureIndex(0, m_iTextureIndex);
	const bool bTextured = m_iTextureIndex != Kelvo_Render_States::kiNotTracked && Kelvo_GX::s_cTexturesLoaded != 0;
	// Without a texture the vertex colour passes straight through. The texture coordinates are
	// still sent, because the vertex layout declares them either way.
	GXSetTevOp(GX_TEVSTAGE0, bTextured ? GX_MODULATE : GX_PASSCLR);
	// m_fAlpha says how far the effect has faded, 0 being full and 1 gone: a colour alpha of 128
	// at 0.25 gives 96.
	const f32 fAlpha = std::round(f32(m_uColour >> 24) * (1.0f - m_fAlpha)); // halves away from zero
	const u32 uAlpha = fAlpha <= 0.0f ? 0u : fAlpha >= 255.0f ? 255u : u32(fAlpha);
	// The colour is stored with alpha in the top byte while GX wants it in the lowest: 0x80FF2010
	// with a faded alpha of 96 becomes 0xFF201060.
	const u32 uColour = (m_uColour & 0x00FFFFFFu) << 8 | uAlpha;
	for (u32 c = 0; c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		if (!(ucCameraMask & (1u << c)))
			continue;
		Kelvo_Camera::SetCameraIndex(c);
		Kelvo_Render::Platform_ApplyCameraSettings();
		// The active shards must fill the front of the array without gaps, as each pointer is
		// followed without a null test.
		for (s32 i = 0; i < m_iNumberOfActiveShards; ++i)
		{
			const Kelvo_Shard& rxShard = *m_apxShards[i];
			GXBegin(GX_TRIANGLES, GX_VTXFMT3, 3);
			for (u32 v = 0; v < 3; ++v)
			{
				const Kelvo_Vector_3& p = rxShard.m_axVertices[v];
				GXPosition3f32(p.x, p.y, p.z);
				GXColor1u32(uColour);
				GXTexCoord2f32(rxShard.m_afU[v], rxShard.m_afV[v]);
			}
			GXEnd();
		}
	}
}
