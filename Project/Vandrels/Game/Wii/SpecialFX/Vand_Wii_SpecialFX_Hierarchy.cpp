// Tagged hierarchy meshes and their display lists.
#include <cstring>

#include "Host/GX/GX.h"
#include "Host/OS/OSCache.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

namespace
{
// The low three bits of a GX draw opcode pick the vertex format: 0x99 is a triangle strip (0x98)
// with format 1, 0x9E one with format 6. They have to agree with the formats
// PushHierarchyDataToGPU gives GXBegin.
constexpr u8 kucDrawStripFormat1 = 0x99, kucDrawStripFormat6 = 0x9E;
// No strip's material yet: material IDs are -1 or 1000 and up.

bool IsColourMesh(const Kelvo_GX_Hierarchy& rxMesh) { return rxMesh.m_uHierarchyExportFlags == Kelvo_GX_Hierarchy::kuExportColourUV; }
} // namespace

// Three header bytes (opcode and 16-bit count), then per vertex 8 bytes, or 10 with a normal
// index, rounded up to the 32-byte units GX wants. The sum is always odd, so it is never already a
// multiple of 32. Four colour vertices give 3 + 32 = 35, hence 64; an empty strip still takes 32.
u32 Vand_Wii_SpecialFX::HierarchyListSize(const Kelvo_GX_Hierarchy& rxMesh, u32 n)
{
	const u32 s = 3 + n * (IsColourMesh(rxMesh) ? 8 : 10);
	return s + 32 - (s & 31);
}

// The tag is the colour's fourth byte; its third byte 0xFF sets the flag.
u32 Vand_Wii_SpecialFX::HierarchyVertexColour(const Kelvo_GX_Hierarchy& rxMesh, u32 uVertex)
{
	if (!IsColourMesh(rxMesh))
		return GetEncodedTagColour(0, false);
	const u8* puc = rxMesh.m_pxVertices + size_t(uVertex) * u32(rxMesh.m_iVertexSize) + rxMesh.m_iColourOffset;
	return GetEncodedTagColour(puc[3], puc[2] == 0xFF);
}

// Fills one block with a list for each strip, and the strips point into it, so it must outlive
// their use. When there are no strips or the allocation fails, the outputs and the strips are left
// untouched.
void Vand_Wii_SpecialFX::CreateHierarchyDisplayList(Kelvo_GX_Hierarchy* pxMesh, void** ppBlock, u32* puSize)
{
	Kelvo_GX_Hierarchy& rxMesh = *pxMesh;
	u32 uTotal = 0;
	for (u32 i = 0; i < rxMesh.m_uNumberOfStrips; ++i)
		uTotal += HierarchyListSize(rxMesh, rxMesh.StripIndexCount(i));
	if (uTotal == 0)
		return;
	u8* pucList = static_cast<u8*>(Kelvo_Wii_MEM2::Allocate(uTotal, true));
	if (!pucList)
		return;
	// The bytes left over at the end of each list stay zero, which the graphics processor reads as
	// no-ops.
	std::memset(pucList, 0, uTotal);
	*ppBlock = pucList;
	*puSize = uTotal;
	const bool bColours = IsColourMesh(rxMesh);
	for (u32 i = 0; i < rxMesh.m_uNumberOfStrips; ++i)
	{
		Kelvo_GX_Hierarchy_Strip& rxStrip = rxMesh.m_pxStrips[i];
		const u32 n = rxMesh.StripIndexCount(i);
		rxStrip.m_pDisplayList = pucList;
		rxStrip.m_uDisplayListSize = HierarchyListSize(rxMesh, n);
		u8* p = pucList;
		*p++ = bColours ? kucDrawStripFormat6 : kucDrawStripFormat1;
		Kelvo_Endian::Store<u16>(p, u16(n));
		p += 2;
		for (u32 k = rxMesh.StripStart(i); k < rxStrip.m_uHighestStripIndex; ++k)
		{
			const u16 usIndex = rxMesh.m_pusIndices[k];
			Kelvo_Endian::Store<u16>(p, usIndex);
			p += 2;
			if (!bColours)
			{
				Kelvo_Endian::Store<u16>(p, usIndex);
				p += 2;
			}
			// The tag colour is baked in here, so a later change to the mesh's vertex colours does
			// not reach the list.
			Kelvo_Endian::Store<u32>(p, HierarchyVertexColour(rxMesh, usIndex));
			Kelvo_Endian::Store<u16>(p + 4, usIndex);
			p += 6;
		}
		pucList += rxStrip.m_uDisplayListSize;
	}
	// The graphics processor reads main memory, not the CPU's data cache, so the lists must be
	// written back before any is called.
	DCFlushRange(*ppBlock, uTotal);
}

// The attributes enabled here must match, in kind and size, what the lists and the immediate path
// send for each vertex.
void Vand_Wii_SpecialFX::SetupHierarchyForRender(const Kelvo_GX_Hierarchy* pxMesh)
{
	pxMesh->BeginRender();
	SetupUnlitChannels();
	const bool bColours = IsColourMesh(*pxMesh);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	if (!bColours)
		GXSetVtxDesc(GX_VA_NRM, GX_INDEX16);
	// The colour is sent in the stream because it is an encoded tag worked out per vertex, not a
	// value stored in the vertex array.
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
	GXSetNumChans(1);
	GXSetNumTexGens(1);
	// The attributes are interleaved in one vertex array, so they share a stride and differ only
	// in offset. GX takes the stride as one byte, which limits a vertex to 255 bytes.
	const u8 ucStride = u8(pxMesh->m_iVertexSize);
	GXSetArray(GX_VA_POS, pxMesh->m_pxVertices, ucStride);
	if (!bColours)
		GXSetArray(GX_VA_NRM, pxMesh->m_pxVertices + pxMesh->m_iNormalOffset, ucStride);
	GXSetArray(GX_VA_TEX0, pxMesh->m_pxVertices + pxMesh->m_iUVOffset, ucStride);
	GXInvalidateVtxCache();
}

void Vand_Wii_SpecialFX::SetupHierarchyMatrix(u32 uBone)
{
	Kelvo_GX::LoadModelMatrix(Kelvo_Hierarchy_System::GetWorldspaceBoneOri(uBone), Kelvo_Hierarchy_System::GetWorldspaceBonePos(uBone));
}

// Draws from the strip's list, or sends the same vertices directly when there is no list or lists
// are switched off. The cursor ends at the strip's end even if the strip is empty.
void Vand_Wii_SpecialFX::PushHierarchyDataToGPU(const Kelvo_GX_Hierarchy* pxMesh, u32 uStrip, u32& ruCursor)
{
	const Kelvo_GX_Hierarchy_Strip& rxStrip = pxMesh->m_pxStrips[uStrip];
	const u32 n = pxMesh->StripIndexCount(uStrip);
	if (n != 0 && rxStrip.m_pDisplayList && dbg_bUseDisplayLists)
		GXCallDisplayList(rxStrip.m_pDisplayList, rxStrip.m_uDisplayListSize);
	else if (n != 0)
	{
		const bool bColours = IsColourMesh(*pxMesh);
		GXBegin(GX_TRIANGLESTRIP, bColours ? GX_VTXFMT6 : GX_VTXFMT1, u16(n));
		for (u32 k = pxMesh->StripStart(uStrip); k < rxStrip.m_uHighestStripIndex; ++k)
		{
			const u16 usIndex = pxMesh->m_pusIndices[k];
			GXPosition1x16(usIndex);
			if (!bColours)
				GXNormal1x16(usIndex);
			GXColor1u32(HierarchyVertexColour(*pxMesh, usIndex));
			GXTexCoord1x16(usIndex);
		}
		GXEnd();
	}
	ruCursor = rxStrip.m_uHighestStripIndex;
	// A strip of n vertices makes n - 2 triangles, so 10 count as 8. Without the test, an empty
	// strip would lower the totals by 2.
	if (n > 2)
	{
		Kelvo_Render::s_iNumTriPassesRendered += int(n) - 2;
		Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER] += int(n) - 2;
	}
}

void Vand_Wii_SpecialFX::RenderTaggedHierarchy(u32 uCamVisFlags, int iTextureIndex)
{
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::s_pxSkin;
	const Kelvo_GX_Hierarchy* pxMesh = pxSkin ? Kelvo_GX_HierarchyRenderer::GetHierarchy(pxSkin->m_uNameHashID) : nullptr;
	if (!pxMesh)
		return;
	SetupHierarchyForRender(pxMesh);
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
	{
		if (!(uCamVisFlags & (1u << c)) || !Kelvo_Camera::IsCameraActive(u32(c)))
			continue;
		Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Render::ApplyCameraSettings();
		u32 uCursor = 0;
		// Starting afresh for each camera makes its first drawn strip set texture, TEV stages and
		// alpha test again.
		s32 iMaterial = kiNoMaterialYet;
		for (u32 s = 0; s < pxMesh->m_uNumberOfStrips; ++s)
		{
			const Kelvo_GX_Hierarchy_Strip& rxStrip = pxMesh->m_pxStrips[s];
			const u32 uFlags = Kelvo_Material_System::GetCurrentMaterialFlags(rxStrip.m_iMaterialID);
			if (uFlags & kuMaterialNotDrawn)
			{
				uCursor = rxStrip.m_uHighestStripIndex;
				continue;
			}
			// Neighbouring strips with the same material share one setup: materials 1000, 1000,
			// 1001 bind twice, not three times.
			if (rxStrip.m_iMaterialID != iMaterial)
			{
				iMaterial = rxStrip.m_iMaterialID;
				BindModelTexture(iMaterial, iTextureIndex);
				SetupEntityTevStages();
				Kelvo_Render::CurrentStates.RequestAlphaTest((uFlags & kuMaterialAlphaTested) != 0, Kelvo_GX::kiModelAlphaReference);
			}
			// The strip's number serves as the bone's, so each strip moves rigidly with the bone
			// of the same index.
			SetupHierarchyMatrix(s);
			PushHierarchyDataToGPU(pxMesh, s, uCursor);
		}
	}
}
