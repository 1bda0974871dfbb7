// Tagged smooth skins.
#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

void Vand_Wii_SpecialFX::SetupSmoothSkinForRender(const Kelvo_GX_SmoothSkin* pxSkin, u32 uCamVisFlags)
{
	SetupUnlitChannels();
	Kelvo_GX_SmoothSkin::CalculateBoneOffsets();
	pxSkin->CalculateAndConvertVertexPositions(Kelvo_GX_SmoothSkin::ShouldRenderSimple(uCamVisFlags));
	GXInvalidateVtxCache();
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	pxSkin->SetupArrays();
}

void Vand_Wii_SpecialFX::RenderTaggedSmoothSkin(u32 uCamVisFlags, int iTextureIndex)
{
	const Kelvo_Hierarchy_Skin* pxModel = Kelvo_Hierarchy_System::s_pxSkin;
	const Kelvo_GX_SmoothSkin* pxSkin = pxModel ? Kelvo_GX_SmoothSkinRenderer::GetSkin(pxModel->m_uNameHashID) : nullptr;
	if (!pxSkin)
		return;
	const u32 uFlags = Kelvo_Material_System::GetCurrentMaterialFlags(pxSkin->m_iMaterialID);
	if (uFlags & kuMaterialNotDrawn)
		return;
	pxSkin->BeginRender(iTextureIndex);
	BindModelTexture(pxSkin->m_iMaterialID, iTextureIndex);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestAlphaTest((uFlags & kuMaterialAlphaTested) != 0, Kelvo_GX::kiModelAlphaReference);
	SetupEntityTevStages();
	SetupSmoothSkinForRender(pxSkin, uCamVisFlags);
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
	{
		if (!(uCamVisFlags & (1u << c)) || !Kelvo_Camera::IsCameraActive(u32(c)))
			continue;
		Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Render::ApplyCameraSettings();
		RenderTaggedSkinStrip(pxSkin);
	}
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
}

namespace
{
inline void SendTaggedVertex(u16 usIndex, u32 uColour)
{
	const Kelvo_GX_SmoothSkin_Output_Vertex& rxVertex = Kelvo_GX_SmoothSkin::s_axRenderVertices[usIndex];
	GXPosition3f32(rxVertex.m_xPosition.x, rxVertex.m_xPosition.y, rxVertex.m_xPosition.z);
	GXNormal3f32(rxVertex.m_xNormal.x, rxVertex.m_xNormal.y, rxVertex.m_xNormal.z);
	GXColor1u32(uColour);
	GXTexCoord1x16(usIndex);
}
} // namespace

// The elements cut the strip: element e covers the indices from the end of the one before to its own
// end, the last one's end being the strip's (the loader refuses others). A vertex's flag is its first
// colour byte set; a skin without colours has none. The skin's arrays are held in locals: the vertex
// calls' byte stores could otherwise alias its fields, which would be read again for every vertex.
void Vand_Wii_SpecialFX::RenderTaggedSkinStrip(const Kelvo_GX_SmoothSkin* pxSkin)
{
	const u32 n = pxSkin->m_uNumberOfIndices;
	if (n == 0)
		return;
	const u32 uDepth = pxSkin->m_uColourDepth;
	const u8* pucColours = uDepth ? pxSkin->m_pucColours : nullptr;
	const u16* pusIndices = pxSkin->m_pusIndices;
	const Kelvo_GX_SmoothSkin_Element* pxElements = pxSkin->m_pxElements;
	const u32 uElements = pxSkin->m_uNumberOfElements;
	GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT4, u16(n));
	u32 k = 0;
	for (u32 e = 0; e < uElements; ++e)
	{
		const u32 uEnd = pxElements[e].m_uMaxIndex;
		const u32 uWithFlag = GetEncodedTagColour(pxElements[e].m_iElementID, true);
		const u32 uWithout = GetEncodedTagColour(pxElements[e].m_iElementID, false);
		if (pucColours)
			for (; k < uEnd; ++k)
				SendTaggedVertex(pusIndices[k], pucColours[size_t(uDepth) * pusIndices[k]] ? uWithFlag : uWithout);
		else
			for (; k < uEnd; ++k)
				SendTaggedVertex(pusIndices[k], uWithout);
	}
	GXEnd();
	if (n > 2)
	{
		Kelvo_Render::s_iNumTriPassesRendered += int(n) - 2;
		Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SKIN] += int(n) - 2;
	}
}
