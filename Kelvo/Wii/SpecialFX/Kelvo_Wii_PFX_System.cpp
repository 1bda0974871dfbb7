// The console renderer's particle hooks: the drawing state every particle pass shares, and no heat
// haze.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

void Kelvo_PFX_System::Platform_Initialise() {}
void Kelvo_PFX_System::Platform_Reset() {}
void Kelvo_PFX_System::Platform_Shutdown() {}

void Kelvo_PFX_System::Platform_BeginRender()
{
	// Unlit: the material colour comes from the vertex.
	GXSetChanCtrl(GX_COLOR0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(false);
	rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
	rxStates.RequestAlphaTest(true, 10);
}

void Kelvo_PFX_System::Platform_EndRender() {}
bool Kelvo_PFX_System::Platform_SupportsHeatHaze() { return false; }
