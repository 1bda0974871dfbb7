#pragma once
// The level's static collision geometry: sectors, each with its range of faces and vertices and its
// own face tree, found through a tree over the sectors. Faces are quads or triangles of shared
// vertices with polygon flags, materials and the convexity of their edges and corners. The zone is
// read from the level's physics-environment chunk, which is checked whole before anything is used:
// a chunk that fails a check is refused with a line in the load log and leaves the zone empty.
//
// All trees' nodes live in one array (the sectors tree's, then each face tree's in sector order);
// the trees point into it and the zone frees it.
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment_Face.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment_FaceFlags.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment_Sector.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment_Vertex.h"

class Kelvo_BE_Cursor;
class Kelvo_Collision_Object;
class Kelvo_Matrix_3x3;
struct Kelvo_Chunk_PhysicsEnvironment;

class Kelvo_Physics_Zone
{
public:
	// Identifiers carry the sector in 16 bits and a sector's face in 15.
	static constexpr u32 kuMaxSectors = 0x10000;
	static constexpr u32 kuMaxFacesPerSector = 0x8000;

	Kelvo_Physics_Environment_Sector* m_pxSectors = nullptr;
	u32 m_uNumberOfSectors = 0;
	Kelvo_LBAABB_Tree m_xSectorsTree; // leaf n is sector n
	u32 m_uTotalNumberOfFaces = 0;
	Kelvo_Physics_Environment_Face* m_pxFaces = nullptr;
	Kelvo_Physics_Environment_FaceFlags* m_pxFaceFlags = nullptr;
	u32 m_uTotalNumberOfVertices = 0;
	Kelvo_Physics_Environment_Vertex* m_pxVertices = nullptr;
	u32 m_uTotalNumberOfPolygonFlags = 0;
	u16* m_pusPolygonFlags = nullptr;
	u32 m_uTotalNumberOfMaterialIDs = 0;
	s16* m_psMaterialIDs = nullptr; // material table IDs (converted at load)
	bool m_bTreesUseOneHugeNodeArray = false;
	Kelvo_LBAABB_Tree_Double_Node* m_pxOneHugeNodeArray = nullptr;
	u32 m_uZoneIndex = 0;

	Kelvo_Physics_Zone();
	~Kelvo_Physics_Zone();
	Kelvo_Physics_Zone(const Kelvo_Physics_Zone&) = delete;
	Kelvo_Physics_Zone& operator=(const Kelvo_Physics_Zone&) = delete;

	// Reads the chunk's body from the open file (its header just read) into the zone, replacing what
	// it held. False, with a line in the load log and the zone left empty, when the body fails a check.
	bool Process(int iFileHandle, const Kelvo_Chunk_PhysicsEnvironment& xChunk);
	// Why a body was refused, and the sector at fault (-1 for the body as a whole).
	struct Fault
	{
		const char* m_szWhat = nullptr;
		s32 m_iSector = -1;
	};
	// The same over a body already in memory.
	bool ReadBody(const Kelvo_Chunk_PhysicsEnvironment& xChunk, Kelvo_BE_Cursor& xBody, Fault& rxFault);
	// Frees every array and leaves the zone empty.
	void Reset();

	// The triangle of an identifier against the box of a collision object placed at xPosition with
	// orientation xOrientation.
	bool DoesFaceIntersectOBB(u32 uFaceID, const Kelvo_Collision_Object& xObject, const Kelvo_Vector_3& xPosition,
							  const Kelvo_Matrix_3x3& xOrientation) const;

	// Decoding of identifiers: sector << 16 | face within the sector << 1 | second triangle of a quad.
	const Kelvo_Physics_Environment_Sector& GetSectorOfFace(u32 uFaceID) const { return m_pxSectors[uFaceID >> 16]; }
	u32 GetFaceIndex(u32 uFaceID) const { return GetSectorOfFace(uFaceID).m_uFaceIndexOffset + ((uFaceID >> 1) & 0x7FFF); }
	// Corner 0, 1 or 2 of the identifier's triangle: (c0, c1, c2), or (c2, c3, c0) for the second.
	const Kelvo_AVector3& GetFaceVertex(u32 uFaceID, u32 uCorner) const;
	// Vertex identifier: sector << 16 | vertex number within the sector.
	const Kelvo_AVector3& GetVertex(u32 uVertexID) const
	{
		return m_pxVertices[m_pxSectors[uVertexID >> 16].m_uVertexIndexOffset + (uVertexID & 0xFFFF)].m_xPosition;
	}
	// Effective polygon flags of face f of a sector: its polygon flags plus its material's bits.
	u16 GetEffectiveFlags(const Kelvo_Physics_Environment_Sector& xSector, u32 f) const;
	s16 GetMaterialID(const Kelvo_Physics_Environment_Sector& xSector, u32 f) const
	{
		return m_psMaterialIDs[xSector.GetMaterialIndex(f)];
	}

private:
	void ReadSectors(Kelvo_BE_Cursor& xBody);
	void ReadVerticesAndFaces(Kelvo_BE_Cursor& xBody);
	void ReadFlagsAndMaterials(const Kelvo_Chunk_PhysicsEnvironment& xChunk, Kelvo_BE_Cursor& xBody);
	void ReadTrees(const Kelvo_Chunk_PhysicsEnvironment& xChunk, Kelvo_BE_Cursor& xBody);
	const char* CheckSector(const Kelvo_Physics_Environment_Sector& xSector) const;
	void CheckAll(u32 uNumberOfDoubleNodes, Fault& rxFault) const;
	const char* CheckTrees(u32 uNumberOfDoubleNodes) const;
	void LinkTreesToNodes();
	void DetachTreesFromNodes();
};
