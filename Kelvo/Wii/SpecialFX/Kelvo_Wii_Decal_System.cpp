// The console's decal buffers: the chain they form, freed at every reset, and their drawing after the
// world's modules, once for every active camera, with a projection whose depth does not grow with
// distance so that the decals win the depth test against the surfaces they lie on.
#include <algorithm>
#include <cstring>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/SpecialFX/Kelvo_GX_DecalBuffer.h"

// Head of a singly linked chain that owns its buffers: each must come from new, since FreeChain
// deletes it, and a null head means no decals.
Kelvo_GX_DecalBuffer* g_pxFirstDecalBuffer = nullptr;

namespace
{
void FreeChain()
{
	// The head moves on before the delete because the link lives inside the buffer being freed.
	// The loop leaves the head null, so freeing an empty chain, or freeing twice, does nothing.
	while (Kelvo_GX_DecalBuffer* pxBuffer = g_pxFirstDecalBuffer)
	{
		g_pxFirstDecalBuffer = pxBuffer->m_pxNextDecalBuffer;
		delete pxBuffer;
	}
}
} // namespace

// Clears the head without freeing, so it belongs before any buffer is chained.
void Kelvo_Decal_System::Platform_Initialise() { g_pxFirstDecalBuffer = nullptr; }
void Kelvo_Decal_System::Platform_Reset() { FreeChain(); }
void Kelvo_Decal_System::Platform_Shutdown() { FreeChain(); }

void Kelvo_Decal_Handler::Platform_Render()
{
	if (!g_pxFirstDecalBuffer)
		return;
	// The vertices carry only position and texture coordinates, in that order; the GXBegin loop
	// below must send exactly these.
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetNumChans(1);
	GXSetNumTexGens(1);
	GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevOp(GX_TEVSTAGE0, GX_DECAL);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_DOUBLECOLOUR);
	rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(false);
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);

	for (const Kelvo_GX_DecalBuffer* pxBuffer = g_pxFirstDecalBuffer; pxBuffer; pxBuffer = pxBuffer->m_pxNextDecalBuffer)
	{
		rxStates.RequestTextureIndex(0, pxBuffer->m_pxDecalTemplate ? pxBuffer->m_pxDecalTemplate->m_iTextureIndex : -2);
		// The strip cannot reach past the buffer's vertices.
		const u32 uVertices = std::min(pxBuffer->m_uNumberOfStripTris + 2, Kelvo_GX_DecalBuffer::kuMaxVertices);
		// The signed comparison makes a camera count of zero or less draw nothing.
		for (u32 c = 0; s32(c) < Kelvo_Camera::GetNumberOfCameras() && c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
		{
			Kelvo_Camera::SetCameraIndex(c);
			if (!Kelvo_Camera::IsCameraActive(c))
				continue;
			Kelvo_Render::Platform_ApplyCameraSettings();
			// The identity matrix is loaded because the decal vertices are already in world space.
			Kelvo_GX::LoadModelMatrix(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0));
			Mtx44 xFlat;
			std::memcpy(xFlat, Kelvo_GX::s_xProjMatrix, sizeof(xFlat));
			// With A and B as the third row's last two terms, the depth at distance d is -A + B/d
			// after the perspective divide. Zeroing A leaves B/d; as A is negative in a GX
			// perspective matrix, every decal point comes nearer by the same small amount. The
			// edit is made on a copy, so the shared matrix stays intact.
			xFlat[2][2] = 0.0f;
			GXSetProjection(xFlat, GX_PERSPECTIVE);
			GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT3, u16(uVertices));
			for (u32 v = 0; v < uVertices; ++v)
			{
				const Kelvo_GX_DecalVertex& rxVertex = pxBuffer->m_axVertices[v];
				GXPosition3f32(rxVertex.X, rxVertex.Y, rxVertex.Z);
				GXTexCoord2f32(rxVertex.U, rxVertex.V);
			}
			GXEnd();
			Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER] += int(pxBuffer->m_uNumberOfStripTris);
			Kelvo_Render::s_iNumTriPassesRendered += int(pxBuffer->m_uNumberOfStripTris);
			// Puts the true projection back after each strip, so that whatever is drawn next gets
			// its normal depth.
			GXSetProjection(Kelvo_GX::s_xProjMatrix, GX_PERSPECTIVE);
		}
	}
	rxStates.RequestZBufferWriteEnabled(true);
}
