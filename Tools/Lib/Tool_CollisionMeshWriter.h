#pragma once
// Writes the stored form of a Kelvo_CollisionMesh in a given version (3 and up): the header words the
// version has, the box and radius, the vertices, the polygons and the optional per-polygon arrays,
// and from version 8 the reserved word and the extra count (0, nothing further).
#include <vector>

#include "Tools/Lib/Tool_MathsWriter.h"

class Tool_CollisionMeshWriter
{
public:
	struct Poly
	{
		u16 m_ausVertex[4]; // the fourth 0xFFFF for a triangle
	};
	struct Mesh
	{
		s32 m_iVersion = 9;
		u16 m_usOverallFlags = 0;
		s16 m_sOverallMaterial = -1;
		u32 m_uOverallMaterialResponse = 0;
		Kelvo_Bounding_Box m_xBox{0, 0, 0, 0, 0, 0};
		f32 m_fRadius = 0.0f;
		std::vector<Kelvo_Vector_3> m_axVertices;
		std::vector<Poly> m_axPolys;
		std::vector<u16> m_ausFlags;	   // empty: none stored
		std::vector<s16> m_asMaterials;	   // empty: none stored
		std::vector<u32> m_auResponses;	   // empty: none stored (and none before version 9)
	};

	static void Write(Tool_ChunkWriter& rxOut, const Mesh& xMesh);
};
