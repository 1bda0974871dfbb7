#pragma once
// A collision object whose surface is a set of triangles and quads with per-polygon flags, materials
// and material responses, read from the data of shapes, skins and environment modules. It answers
// rays polygon by polygon (from both sides), or by its box or sphere when the query asks, and hands
// out its polygons as world-space triangles.
//
// Effective polygon flags: the polygon's flags (or the overall flags) plus bits from its material's
// flags: 0x80000 adds 2, 0x200000 adds 4, 0x400000 adds 8. Polygons with bit 4 are left out of
// FillPolyArray; rays pass polygons that share a bit with the query's flags to ignore.
//
// The stored form is read into host arrays and checked whole: counts within the bytes left and vertex
// indices within the vertex count; a bad mesh is refused with a line in the load log and stays empty.
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"

class Kelvo_BE_Cursor;

// Four vertex indices; a fourth of 0xFFFF makes a triangle (0, 1, 2), else a quad split into (0, 1, 2)
// and (2, 3, 0).
class Kelvo_CollisionMesh_Poly
{
public:
	static constexpr u16 kusNoFourthVertex = 0xFFFF;
	u16 m_usVertexID[4];

	bool IsQuad() const { return m_usVertexID[3] != kusNoFourthVertex; }
};

class Kelvo_CollisionMesh : public Kelvo_Collision_Object
{
public:
	u32 m_uNumberOfVertices = 0;
	Kelvo_Vector_3* m_pxVertices = nullptr;
	u32 m_uNumberOfPolys = 0;
	Kelvo_CollisionMesh_Poly* m_pxPolys = nullptr;
	u16* m_pusPolygonFlags = nullptr;			 // null: every polygon has the overall flags
	u32* m_puMaterialResponseHashIDs = nullptr;
	s16* m_psMaterialIDs = nullptr;				 // null: every polygon has the overall material

	Kelvo_CollisionMesh() = default;
	// Reads the stored form at the cursor and moves the cursor past it.
	explicit Kelvo_CollisionMesh(Kelvo_BE_Cursor& xCursor);
	~Kelvo_CollisionMesh() override;
	Kelvo_CollisionMesh(const Kelvo_CollisionMesh&) = delete;
	Kelvo_CollisionMesh& operator=(const Kelvo_CollisionMesh&) = delete;

	// Big-endian, no padding: every version from 3 on (below 3 the mesh stays empty without error).
	// Material indices below 1000 are file-local and converted through the material table.
	bool ReadFromChunkStream(Kelvo_BE_Cursor& xCursor);

	const Kelvo_CollisionMesh* GetMesh() const override { return this; }
	bool LOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
				 const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const override;
	bool LOSTestPolygons(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
						 const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const;
	s32 FillPolyArray(s32 iMaxPolys, Kelvo_Collision_Poly** ppxPolys, const Kelvo_Vector_3& xPosition,
					  const Kelvo_Matrix_3x3* pxOrientation) const override;

	u16 GetEffectivePolyFlags(u32 uPoly) const;
	s16 GetPolyMaterial(u32 uPoly) const { return m_psMaterialIDs ? m_psMaterialIDs[uPoly] : m_sOverallMaterial; }
	// Flags plus the polygon bits of a material's flags (no material: unchanged).
	static u16 AddMaterialFlags(u16 usFlags, s16 sMaterialID);

private:
	void Free();
	bool ReadHeader(Kelvo_BE_Cursor& xCursor, s32 iVersion, bool& rbFlags, bool& rbMaterials, bool& rbResponses);
	bool ReadArrays(Kelvo_BE_Cursor& xCursor, bool bFlags, bool bMaterials, bool bResponses);
	bool CheckVertexIndices() const;
	void UpgradeFlags(s32 iVersion);
	// The nearest polygon the body-space ray hits at 0 <= t < rfBest, counting both faces.
	bool FindNearestPoly(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection, u32 uIgnore, f32& rfBest,
						 u32& ruPoly) const;
};
