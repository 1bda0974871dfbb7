#pragma once
// A sector of the static world: its range of the zone's faces (with their polygon flags and
// materials) and the base of its vertex numbers, under a face tree whose leaf f is the sector's face
// f. A sector with no faces still has a one-leaf tree, so leaves are checked against the face count.
// A sector whose faces all share one polygon flag (or one material) keeps just that entry.
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"

class Kelvo_Physics_Environment_Sector
{
public:
	static constexpr u16 kusAllFacesUseSamePolygonFlag = 0x8000;
	static constexpr u16 kusAllFacesUseSameMaterialID = 0x4000;

	u32 m_uFaceIndexOffset = 0;
	u32 m_uVertexIndexOffset = 0;
	u32 m_uNumberOfFaces = 0;
	Kelvo_LBAABB_Tree m_xFaceTree;
	u32 m_uPolygonFlagOffset = 0;
	u32 m_uMaterialIDOffset = 0;
	u16 m_usFlags = 0;

	bool AllFacesUseSamePolygonFlag() const { return (m_usFlags & kusAllFacesUseSamePolygonFlag) != 0; }
	bool AllFacesUseSameMaterialID() const { return (m_usFlags & kusAllFacesUseSameMaterialID) != 0; }
	// The entry of face f (within the sector) in the zone's polygon-flag and material arrays.
	u32 GetPolygonFlagIndex(u32 f) const { return m_uPolygonFlagOffset + (AllFacesUseSamePolygonFlag() ? 0 : f); }
	u32 GetMaterialIndex(u32 f) const { return m_uMaterialIDOffset + (AllFacesUseSameMaterialID() ? 0 : f); }
};
