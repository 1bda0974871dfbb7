/*
 * Draws one shape mesh as an indexed triangle strip and frees its arrays at the end. A draw
 * describes the vertex layout, points the position, normal and texture arrays into the one
 * interleaved vertex buffer, requests the material's states and then sends the strip. Only indices
 * and a constant colour are sent per vertex.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_Shape.h"

#include <initializer_list>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
// A position is three 4-byte floats, so the normal starts at 12 and the texture coordinates at 24;
// both must follow Kelvo_GX_Shape_Vertex.
constexpr u8 kucNormalOffset = 12, kucTexCoordOffset = 24;
} // namespace

Kelvo_GX_Shape::~Kelvo_GX_Shape()
{
	delete[] m_pxVertices;
	delete[] m_pusIndices;
}

u8 Kelvo_GX_Shape::AlphaByte(f32 fAlpha)
{
	const f32 fByte = 255.0f * fAlpha;
	// 0.5 gives 127.5 and so 127. A negative or NaN alpha fails both tests and gives 0, which
	// keeps the cast in range.
	return fByte >= 255.0f ? 255 : fByte > 0.0f ? u8(fByte) : 0;
}

void Kelvo_GX_Shape::Render(unsigned int, f32 fAlpha) const
{
	for (const GXTevStageID eStage : {GX_TEVSTAGE0, GX_TEVSTAGE1, GX_TEVSTAGE2})
		GXSetTevSwapMode(eStage, GX_TEV_SWAP0, GX_TEV_SWAP0);
	// White in the upper three bytes and alpha in the lowest: an alpha of 0.5 gives 0xFFFFFF7F.
	const u32 uColour = 0xFFFFFF00u | AlphaByte(fAlpha);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	GXSetVtxDesc(GX_VA_NRM, GX_INDEX16);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
	GXSetNumChans(1);
	GXSetNumTexGens(1);
	GXSetNumTevStages(1);
	const u8* pucVertices = reinterpret_cast<const u8*>(m_pxVertices);
	GXSetArray(GX_VA_POS, pucVertices, sizeof(Kelvo_GX_Shape_Vertex));
	GXSetArray(GX_VA_NRM, pucVertices + kucNormalOffset, sizeof(Kelvo_GX_Shape_Vertex));
	GXSetArray(GX_VA_TEX0, pucVertices + kucTexCoordOffset, sizeof(Kelvo_GX_Shape_Vertex));
	GXInvalidateVtxCache();

	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_NORMAL);
	rxStates.RequestCullMode(KELVO_CULLMODE_CCW);
	rxStates.RequestTextureIndex(0, Kelvo_Material_System::GetTextureID(m_iMaterialID, 0));
	const u32 uFlags = Kelvo_Material_System::GetCurrentMaterialFlags(m_iMaterialID);
	Kelvo_GX::InitialiseTevStages(uFlags, 0, 0, nullptr);
	rxStates.RequestAlphaTest((uFlags & Kelvo_GX::kuMaterialAlphaTested) != 0, Kelvo_GX::kiModelAlphaReference);

	// The count and indices in locals: the vertex calls' byte stores could alias the members, which would
	// be read again for every vertex.
	const u32 uIndices = m_uNumberOfIndices;
	const u16* pusIndices = m_pusIndices;
	// The cast loses nothing because the loader refuses longer strips. The calls for each vertex
	// must keep the order position, normal, colour, texture.
	GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT3, u16(uIndices));
	for (u32 i = 0; i < uIndices; ++i)
	{
		const u16 usIndex = pusIndices[i];
		GXPosition1x16(usIndex);
		GXNormal1x16(usIndex);
		GXColor1u32(uColour);
		GXTexCoord1x16(usIndex);
	}
	GXEnd();
	const int iTriangles = int(m_uNumberOfIndices) - 2;
	Kelvo_Render::s_iNumTriPassesRendered += iTriangles;
	Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES] += iTriangles;
}
