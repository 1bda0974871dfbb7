#pragma once
// One hierarchy mesh on the graphics processor: the mesh of a rigidly animated model, whose strip i is
// drawn with bone i's world matrix. Vertices are interleaved 16-bit fixed-point attributes kept
// big-endian as the graphics processor reads them through its arrays: position (10 fraction bits),
// then by export flags a normal (14 fraction bits), a colour (RGBA8, 4-byte aligned) and texture
// coordinates (10 fraction bits). Export flags 5 (normal and texture coordinates) draw in vertex format
// 1, export flags 6 (colour and texture coordinates) in format 6.
//
// Each strip's draw command is built once at load into a display list in the second memory bank
// (unless a builder is installed), so that drawing a strip is one call after its bone's matrix.
//
// The resource is outside input: it is read whole through the bounded cursor and checked (counts
// within the bytes, at most one strip per workspace bone, strip ends not falling and within the index
// count, every index below the vertex count, export flags 5 or 6) before anything is kept.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BE_Cursor;
class Kelvo_GX_Hierarchy;

struct Kelvo_GX_Hierarchy_Strip
{
	s32 m_iMaterialID = -1;
	u32 m_uHighestStripIndex = 0; // end of the strip in the index array, exclusive
	u8* m_pDisplayList = nullptr;
	u32 m_uDisplayListSize = 0;
};

class Kelvo_GX_Hierarchy
{
public:
	static constexpr u32 kuExportNormal = 0x1, kuExportColour = 0x2, kuExportUV = 0x4;
	static constexpr u32 kuExportNormalUV = kuExportNormal | kuExportUV;
	static constexpr u32 kuExportColourUV = kuExportColour | kuExportUV;
	static constexpr u32 kuMaxStrips = 45;

	// A builder of the display lists in place of the one below: the mesh, where to put the block and
	// where to put its size.
	typedef void (*CalcDisplayListFunction)(Kelvo_GX_Hierarchy* pxMesh, void** ppDisplayListMem, u32* puDisplayListSize);
	static CalcDisplayListFunction s_pfnCalcDisplayList;

	Kelvo_GX_Hierarchy() = default;
	~Kelvo_GX_Hierarchy();
	Kelvo_GX_Hierarchy(const Kelvo_GX_Hierarchy&) = delete;
	Kelvo_GX_Hierarchy& operator=(const Kelvo_GX_Hierarchy&) = delete;

	// Reads the resource after its hash (iVersion from the resource header) and builds the display
	// lists. False, with a load-log line naming szSource and the offset (uOffset + the cursor's), for
	// a resource refused.
	bool LoadFromChunk(Kelvo_BE_Cursor& rxCursor, s32 iVersion, const char* szSource, u32 uOffset);

	// Per-model state: lights for the box of the bones of its strips, cull, depth and alpha test.
	void BeginRender() const;
	// The strips for each active camera of the mask, each with its bone's matrix and its material.
	void Render(u32 uCamVisFlags) const;

	u32 StripStart(u32 uStrip) const { return uStrip ? m_pxStrips[uStrip - 1].m_uHighestStripIndex : 0; }
	u32 StripIndexCount(u32 uStrip) const { return m_pxStrips[uStrip].m_uHighestStripIndex - StripStart(uStrip); }
	// Attributes after the position: one for each of normal, colour and texture coordinates present.
	u32 NumberOfAttributes() const;
	// The size of a strip's display list of n indices: its bytes rounded up past the next 32-byte
	// boundary (32 zero bytes when they already end on one).
	u32 DisplayListSize(u32 n) const;

	u32 m_uHierarchyExportFlags = 0;
	u32 m_uNumberOfStrips = 0;
	Kelvo_GX_Hierarchy_Strip* m_pxStrips = nullptr;
	u32 m_uTotalIndices = 0;
	u32 m_uNumberOfVertices = 0;
	u8* m_pxVertices = nullptr;
	u16* m_pusIndices = nullptr;
	s32 m_iVertexSize = 0;
	s32 m_iNormalOffset = -1;
	s32 m_iColourOffset = -1;
	s32 m_iUVOffset = -1;
	void* m_pDisplayListMem = nullptr;
	u32 m_uDisplayListSize = 0;

private:
	void SetVertexLayout();
	void BuildDisplayLists();
};
