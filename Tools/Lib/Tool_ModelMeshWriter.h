#pragma once
// Writes the graphics resources of animated models: hierarchy meshes (resource kind 0, sub kind 2;
// versions 0 to 2, export flags 5 or 6), a strip of indices per bone, vertices in 16-bit fixed point
// (positions and texture coordinates with 10 fraction bits, normals with 14) laid out as the
// export flags ask, big-endian.
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Tool_ChunkWriter;

class Tool_ModelMeshWriter
{
public:
	struct HierarchyVertex
	{
		Kelvo_Vector_3 m_xPosition;
		Kelvo_Vector_3 m_xNormal;
		u32 m_uColour = 0xFFFFFFFFu; // RGBA
		f32 m_fU = 0.0f, m_fV = 0.0f;
	};
	struct HierarchyStrip
	{
		s32 m_iMaterial = 0; // index in the file's material table; written from version 1 on
		std::vector<u16> m_ausIndices;
	};
	struct Hierarchy
	{
		u32 m_uHash = 0;
		s32 m_iVersion = 2;
		u32 m_uExportFlags = 5; // written from version 2 on
		std::vector<HierarchyStrip> m_axStrips;
		std::vector<HierarchyVertex> m_axVertices;
	};

	static std::vector<u8> HierarchyData(const Hierarchy& rxMesh);
	static void WriteHierarchy(Tool_ChunkWriter& rxOut, const char* szName, const Hierarchy& rxMesh);
	// A value in 16-bit fixed point with iFractionBits, rounded and held to the s16 range.
	static s16 Fixed(f32 fValue, int iFractionBits);
};
