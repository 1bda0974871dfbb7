#include "Kelvo/Wii/Rendering/Kelvo_GX_Env_Tristrip.h"

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"

Kelvo_GX_Env_RenderStripCB Kelvo_GX_Env_Tristrip::s_pfnRenderStripCB = nullptr;

void Kelvo_GX_Env_Tristrip::Render(bool bAddToStats) const
{
	if (m_pDisplayList && dbg_bUseDisplayLists)
		GXCallDisplayList(m_pDisplayList, m_uDisplayListSize);
	else if (!s_pfnRenderStripCB)
		SendVertices();
	else
		s_pfnRenderStripCB(this, bAddToStats);
	if (!bAddToStats)
		return;
	Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_ENV] += int(m_uNumberOfIndices) - 2;
	Kelvo_Render::s_iNumTriPassesRendered += int(m_uNumberOfIndices) - 2;
}

// The vertices one by one as the vertex description of the draw has them: position map entry, normal
// index (only when the data has normals), colour and texture coordinates by the vertex's own index;
// in wire frame position and colour alone. A strip that came with its finished list only has no
// stream to send.
void Kelvo_GX_Env_Tristrip::SendVertices() const
{
	const u16* pusMap = Kelvo_GX_Environment::s_pusPositionMap;
	const u8* pucNormals = Kelvo_GX_Environment::s_pucNormalIndices;
	if (!m_pusVtxIndices || !pusMap)
		return;
	const bool bWireFrame = Kelvo_GX::s_bWireFrame;
	const bool bNormals = !bWireFrame && Kelvo_GX_Environment::HasNormals() && pucNormals;
	GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, u16(m_uNumberOfIndices));
	Decode(m_pusVtxIndices, m_uCompressedIndices, m_uNumberOfIndices, 0x10000, [&](u32 v) {
		GXPosition1x16(pusMap[v]);
		if (bNormals)
			GXNormal1x8(pucNormals[v]);
		GXColor1x16(u16(v));
		if (!bWireFrame)
			GXTexCoord1x16(u16(v));
	});
	GXEnd();
}
