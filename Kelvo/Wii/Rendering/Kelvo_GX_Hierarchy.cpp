/*
 * Loads a rigid hierarchy mesh from a resource, turns its strips into GX display lists and draws
 * them bone by bone. LoadFromChunk reads the header, lets SetVertexLayout derive the vertex size,
 * checks the counts, reads strips, vertices and indices, and then has the display lists built.
 * Strip ends are cumulative, so StripStart and StripIndexCount depend on the strips before. At
 * draw time BeginRender must run before Render; both use a strip's number as its bone number, so
 * the bones' world matrices must already be in Kelvo_Hierarchy_System.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_Hierarchy.h"

#include <cstring>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

Kelvo_GX_Hierarchy::CalcDisplayListFunction Kelvo_GX_Hierarchy::s_pfnCalcDisplayList = nullptr;

namespace
{
// A GX draw command holds its vertex count in 16 bits, which limits a strip.
constexpr u32 kuMaxStripIndices = 0xFFFF;
// The triangle strip opcode 0x98 with the vertex format in its low three bits: 0x98 + 1 and 0x98 +
// 6.
constexpr u8 kucDrawStripFormat1 = 0x99, kucDrawStripFormat6 = 0x9E;
} // namespace

Kelvo_GX_Hierarchy::~Kelvo_GX_Hierarchy()
{
	// Also runs on a mesh whose loading stopped halfway, where members not reached are still null.
	// The strips' list pointers point into the one block at m_pDisplayListMem and are not freed
	// singly.
	delete[] m_pxStrips;
	delete[] m_pxVertices;
	delete[] m_pusIndices;
	if (m_pDisplayListMem)
		Kelvo_Wii_MEM2::Free(m_pDisplayListMem);
}

// Counts offsets that are not -1, so it holds only after SetVertexLayout.
u32 Kelvo_GX_Hierarchy::NumberOfAttributes() const
{
	return (m_iNormalOffset >= 0) + (m_iColourOffset >= 0) + (m_iUVOffset >= 0);
}

u32 Kelvo_GX_Hierarchy::DisplayListSize(u32 n) const
{
	// Three bytes of command and count, then a 16-bit index per attribute of each vertex. For 10
	// indices with normal and texture coordinates: 3 + 10 * 2 * 3 = 63 bytes, giving 64. An empty
	// strip still takes 32.
	const u32 uBytes = 3 + n * 2 * (1 + NumberOfAttributes());
	return (uBytes / 32 + 1) * 32;
}

// Offsets by flags: normal 6 and texture coordinates 12 for flags 5; colour 8 and texture
// coordinates 12 for flags 6. Both end at a vertex size of 16.
void Kelvo_GX_Hierarchy::SetVertexLayout()
{
	s32 iStride = 6;
	if (m_uHierarchyExportFlags & kuExportNormal)
	{
		m_iNormalOffset = iStride;
		iStride += 6;
	}
	if (m_uHierarchyExportFlags & kuExportColour)
	{
		// Rounds 6 up to 8 when the colour directly follows the position.
		iStride = (iStride + 3) & ~3;
		m_iColourOffset = iStride;
		iStride += 4;
	}
	if (m_uHierarchyExportFlags & kuExportUV)
	{
		m_iUVOffset = iStride;
		iStride += 4;
	}
	m_iVertexSize = iStride;
}

bool Kelvo_GX_Hierarchy::LoadFromChunk(Kelvo_BE_Cursor& rxCursor, s32 iVersion, const char* szSource, u32 uOffset)
{
	// Failing the cursor as well tells its owner that the read ended early. Members already filled
	// stay as they are, so the caller must discard the mesh, as Kelvo_GX_MeshStore::Add does.
	const auto Refuse = [&](const char* szWhy) {
		Kelvo_LogLoadFault(szSource, uOffset + u32(rxCursor.Offset()), "hierarchy mesh refused: %s", szWhy);
		rxCursor.Fail();
		return false;
	};
	if (iVersion < 1)
		rxCursor.Skip(4);
	// Flags are stored from version 2 on; earlier versions are taken as normal and texture
	// coordinates.
	m_uHierarchyExportFlags = iVersion >= 2 ? rxCursor.ReadU32() : kuExportNormalUV;
	m_uNumberOfStrips = rxCursor.ReadU32();
	m_uTotalIndices = rxCursor.ReadU32();
	m_uNumberOfVertices = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return Refuse("its header runs past the data");
	if (m_uHierarchyExportFlags != kuExportNormalUV && m_uHierarchyExportFlags != kuExportColourUV)
		return Refuse("its export flags have no vertex format");
	if (m_uNumberOfStrips > kuMaxStrips)
		return Refuse("it has more strips than the bone workspace has bones");
	SetVertexLayout();
	// From version 1 a strip record is a material and an end, 8 bytes; before that only the end, 4
	// bytes.
	const u64 uRecordBytes = iVersion >= 1 ? 8 : 4;
	// Checked before the arrays are allocated, so a false count cannot ask for more memory than
	// the resource could fill. The sum is 64-bit because, for example, 0x80000000 indices times 2
	// would wrap to 0 in 32 bits.
	if (m_uNumberOfStrips * uRecordBytes + u64(m_uNumberOfVertices) * u32(m_iVertexSize) + u64(m_uTotalIndices) * 2 >
		rxCursor.Remaining())
		return Refuse("its strip, vertex or index count is beyond the bytes left");

	m_pxStrips = new Kelvo_GX_Hierarchy_Strip[m_uNumberOfStrips ? m_uNumberOfStrips : 1];
	const s32 iFirstMaterial = Kelvo_Material_System::ConvertIndex(0);
	for (u32 i = 0; i < m_uNumberOfStrips; ++i)
	{
		Kelvo_GX_Hierarchy_Strip& rxStrip = m_pxStrips[i];
		rxStrip.m_iMaterialID = iVersion >= 1 ? Kelvo_Material_System::ConvertIndex(rxCursor.ReadS32()) : iFirstMaterial;
		rxStrip.m_uHighestStripIndex = rxCursor.ReadU32();
		// StripStart(i) is the end of the strip before, already checked here, so the subtraction
		// in StripIndexCount cannot wrap. Ends 10, 10, 25 give counts 10, 0 and 15; an empty strip
		// is accepted.
		if (rxStrip.m_uHighestStripIndex < StripStart(i) || rxStrip.m_uHighestStripIndex > m_uTotalIndices)
			return Refuse("a strip's end falls back or lies past the indices");
		if (StripIndexCount(i) > kuMaxStripIndices)
			return Refuse("a strip has more than 65,535 indices");
	}
	const size_t uVertexBytes = size_t(m_uNumberOfVertices) * u32(m_iVertexSize);
	m_pxVertices = new u8[uVertexBytes ? uVertexBytes : 1];
	rxCursor.ReadBytes(m_pxVertices, uVertexBytes);
	m_pusIndices = new u16[m_uTotalIndices ? m_uTotalIndices : 1];
	for (u32 i = 0; i < m_uTotalIndices; ++i)
	{
		m_pusIndices[i] = rxCursor.ReadU16();
		// The graphics processor fetches vertices by these indices without a bounds check, so each
		// one is checked here. With no vertices, the first index is refused.
		if (m_pusIndices[i] >= m_uNumberOfVertices)
			return Refuse("an index names no vertex");
	}
	// An installed builder must take its block from Kelvo_Wii_MEM2, since the destructor frees it
	// there. Strips whose list pointer it leaves null are drawn by Render vertex by vertex.
	if (s_pfnCalcDisplayList)
		s_pfnCalcDisplayList(this, &m_pDisplayListMem, &m_uDisplayListSize);
	else
		BuildDisplayLists();
	return true;
}

void Kelvo_GX_Hierarchy::BuildDisplayLists()
{
	u32 uTotal = 0;
	for (u32 i = 0; i < m_uNumberOfStrips; ++i)
		uTotal += DisplayListSize(StripIndexCount(i));
	// Zero only when there are no strips, as an empty strip also counts 32 bytes.
	if (uTotal == 0)
		return;
	u8* pucList = static_cast<u8*>(Kelvo_Wii_MEM2::Allocate(uTotal, true));
	// Zero is the GX no-operation command, so the padding behind each strip's data is skipped when
	// the list runs.
	std::memset(pucList, 0, uTotal);
	m_pDisplayListMem = pucList;
	m_uDisplayListSize = uTotal;
	const u32 uRepeats = 1 + NumberOfAttributes();
	const u8 ucCommand = m_uHierarchyExportFlags == kuExportColourUV ? kucDrawStripFormat6 : kucDrawStripFormat1;
	for (u32 i = 0; i < m_uNumberOfStrips; ++i)
	{
		Kelvo_GX_Hierarchy_Strip& rxStrip = m_pxStrips[i];
		const u32 n = StripIndexCount(i);
		rxStrip.m_pDisplayList = pucList;
		rxStrip.m_uDisplayListSize = DisplayListSize(n);
		u8* p = pucList;
		*p++ = ucCommand;
		Kelvo_Endian::Store<u16>(p, u16(n));
		p += 2;
		// All attributes of a vertex share one index because they lie in one interleaved record.
		// With normal and texture coordinates, index 7 is written three times.
		for (u32 k = StripStart(i); k < rxStrip.m_uHighestStripIndex; ++k)
			for (u32 r = 0; r < uRepeats; ++r, p += 2)
				Kelvo_Endian::Store<u16>(p, m_pusIndices[k]);
		// Sizes are multiples of 32, so every list keeps the 32-byte alignment of the block's
		// start, which GXCallDisplayList needs.
		pucList += rxStrip.m_uDisplayListSize;
	}
}

void Kelvo_GX_Hierarchy::BeginRender() const
{
	// Comes before the lights, which are moved into view space with s_xViewMatrix; the 2D
	// projection overwrites that matrix. Without force, nothing happens if 3D is already set.
	Kelvo_GX::Set3DProjection(true, false);
	Kelvo_Bounding_Box xBox;
	xBox.Reset();
	for (u32 b = 0; b < m_uNumberOfStrips; ++b)
		xBox.Set(Kelvo_Hierarchy_System::GetWorldspaceBonePos(b));
	// No bone position went into the box, so it gets a defined centre for the light search.
	if (m_uNumberOfStrips == 0)
		xBox.Zero();
	Kelvo_GX::SetUpEntityLights(xBox, nullptr, nullptr);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestCullMode(KELVO_CULLMODE_CCW);
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(true);
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
	rxStates.RequestAlphaTest(true, Kelvo_GX::kiModelAlphaReference);
}

void Kelvo_GX_Hierarchy::Render(u32 uCamVisFlags) const
{
	const GXAttrType eNormal = m_iNormalOffset >= 0 ? GX_INDEX16 : GX_NONE;
	const GXAttrType eColour = m_iColourOffset >= 0 ? GX_INDEX16 : GX_NONE;
	const GXAttrType eUV = m_iUVOffset >= 0 ? GX_INDEX16 : GX_NONE;
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	GXSetVtxDesc(GX_VA_NRM, eNormal);
	GXSetVtxDesc(GX_VA_CLR0, eColour);
	GXSetVtxDesc(GX_VA_TEX0, eUV);
	GXSetNumChans(1);
	GXSetNumTexGens(1);
	const u8 ucStride = u8(m_iVertexSize);
	GXSetArray(GX_VA_POS, m_pxVertices, ucStride);
	if (m_iNormalOffset >= 0)
		GXSetArray(GX_VA_NRM, m_pxVertices + m_iNormalOffset, ucStride);
	if (m_iColourOffset >= 0)
		GXSetArray(GX_VA_CLR0, m_pxVertices + m_iColourOffset, ucStride);
	if (m_iUVOffset >= 0)
		GXSetArray(GX_VA_TEX0, m_pxVertices + m_iUVOffset, ucStride);
	// The vertex cache may still hold entries fetched from the arrays of an earlier mesh.
	GXInvalidateVtxCache();

	const GXVtxFmt eFormat = m_uHierarchyExportFlags == kuExportColourUV ? GX_VTXFMT6 : GX_VTXFMT1;
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	// Runs from the highest camera down: with three cameras, mask 5 draws camera 2, then camera 0.
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
	{
		if (!(uCamVisFlags & (1u << c)))
			continue;
		Kelvo_Camera::SetCameraIndex(u32(c));
		if (!Kelvo_Camera::IsCameraActive(u32(c)))
			continue;
		Kelvo_Render::Platform_ApplyCameraSettings();
		for (u32 i = 0; i < m_uNumberOfStrips; ++i)
		{
			const Kelvo_GX_Hierarchy_Strip& rxStrip = m_pxStrips[i];
			const u32 n = StripIndexCount(i);
			if (n == 0)
				continue;
			rxStates.RequestTextureIndex(0, Kelvo_Material_System::GetTextureID(rxStrip.m_iMaterialID, 0));
			const u32 uFlags = Kelvo_Material_System::GetCurrentMaterialFlags(rxStrip.m_iMaterialID);
			Kelvo_GX::InitialiseTevStages(uFlags, 0, 0, nullptr);
			rxStates.RequestTranslucencyMode((uFlags & Kelvo_GX::kuMaterialAlphaTested) ? KELVO_TRANSLUCENCY_NORMAL
																			  : KELVO_TRANSLUCENCY_OFF);
			// Combines the bone's matrix with the current view matrix, so it is loaded again for
			// every camera and must precede the strip's draw.
			Kelvo_GX::LoadModelMatrix(Kelvo_Hierarchy_System::GetWorldspaceBoneOri(i),
									  Kelvo_Hierarchy_System::GetWorldspaceBonePos(i));
			if (rxStrip.m_pDisplayList)
			{
				GXCallDisplayList(rxStrip.m_pDisplayList, rxStrip.m_uDisplayListSize);
				continue;
			}
			// Sends the same vertices as a display list would. The attributes must follow in the
			// order position, normal, colour, texture coordinates and match the descriptors set
			// above.
			GXBegin(GX_TRIANGLESTRIP, eFormat, u16(n));
			for (u32 k = StripStart(i); k < rxStrip.m_uHighestStripIndex; ++k)
			{
				const u16 usIndex = m_pusIndices[k];
				GXPosition1x16(usIndex);
				if (eNormal != GX_NONE)
					GXNormal1x16(usIndex);
				if (eColour != GX_NONE)
					GXColor1x16(usIndex);
				if (eUV != GX_NONE)
					GXTexCoord1x16(usIndex);
			}
			GXEnd();
		}
		const int iTriangles = int(m_uNumberOfVertices) - 2;
		Kelvo_Render::s_iNumTriPassesRendered += iTriangles;
		Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER] += iTriangles;
	}
	// Leaves stage 1 on swap table 0 for whatever is drawn next.
	GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP0);
}
