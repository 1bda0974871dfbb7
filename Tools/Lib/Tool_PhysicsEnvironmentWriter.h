#pragma once
// Writes a level's static collision world as the engine reads it: the PHEN chunk (40-byte header,
// sector records, vertices, faces with their convexity bytes, polygon flags, material indices, the
// sectors tree and all tree nodes, the sectors tree's first and then each sector's face tree's), and
// the MTRL chunk that must come before it in the file so that its material indices convert.
//
// Faces go into the current sector (NewSector starts another); vertices at the same position within
// a sector are shared. A face's front is the side (c1 - c0) x (c2 - c0) points to; +Y is down, so a
// floor's front faces -Y. The trees are built by the loose-bound tree writer over the faces' boxes
// and the sectors' boxes; a sector with no faces gets a one-leaf tree.
//
//     Tool_PhysicsEnvironmentWriter xWorld;
//     xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
//     xWorld.AddRamp(0, 4, 10, 14, 0.0f, -2.0f);
//     std::vector<u8> xFile = xWorld.LevelFile();
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"

class Tool_PhysicsEnvironmentWriter
{
public:
	static constexpr u16 kusNoFourthVertex = 0xFFFF;
	static constexpr u16 kusSamePolygonFlag = 0x8000;
	static constexpr u16 kusSameMaterial = 0x4000;
	static constexpr u8 kucAllConvex = 0xFF;
	static constexpr u32 kuHeaderSize = 40;
	static constexpr u32 kuSectorRecordSize = 52;

	struct Face
	{
		u16 m_ausVertex[4] = {0, 0, 0, kusNoFourthVertex};
		u8 m_ucConvexity = 0;
		u16 m_usPolygonFlags = 0;
		s16 m_sMaterial = 0; // the level's own index into the MTRL chunk's materials
	};
	struct Sector
	{
		std::vector<Kelvo_Vector_3> m_axVertices;
		std::vector<Face> m_axFaces;
		u16 m_usFlags = 0; // kusSamePolygonFlag, kusSameMaterial: the first face's entry serves all
	};
	// Where the blocks of a written chunk start, counted from the chunk's first byte.
	struct Layout
	{
		u32 m_uSectors, m_uVertices, m_uFaces, m_uFaceFlags, m_uPolygonFlags, m_uMaterials, m_uSectorsTree, m_uNodes;
	};

	std::vector<Sector> m_axSectors;
	std::vector<Tool_MaterialChunkWriter::Material> m_axMaterials{Tool_MaterialChunkWriter::Material()};
	s32 m_iVersion = 6;
	u32 m_uFlags = 0; // bit 0: a skipped block of M words before the material indices

	// Starts a sector; faces added before the first call go into a sector made for them.
	Sector& NewSector();
	// A face in the current sector.
	void AddQuad(const Kelvo_Vector_3& c0, const Kelvo_Vector_3& c1, const Kelvo_Vector_3& c2, const Kelvo_Vector_3& c3,
				 u16 usPolygonFlags = 0, s16 sMaterial = 0, u8 ucConvexity = 0);
	void AddTriangle(const Kelvo_Vector_3& c0, const Kelvo_Vector_3& c1, const Kelvo_Vector_3& c2,
					 u16 usPolygonFlags = 0, s16 sMaterial = 0, u8 ucConvexity = 0);
	// A level rectangle at height fY, its front up.
	void AddFloor(f32 fMinX, f32 fMaxX, f32 fMinZ, f32 fMaxZ, f32 fY, u16 usPolygonFlags = 0);
	// A rectangle rising along Z: height fYAtMinZ at its near side, fYAtMaxZ at its far side, front up.
	void AddRamp(f32 fMinX, f32 fMaxX, f32 fMinZ, f32 fMaxZ, f32 fYAtMinZ, f32 fYAtMaxZ, u16 usPolygonFlags = 0);
	// An upright rectangle from (xA, zA) to (xB, zB) between heights fTop and fBottom (fTop the smaller
	// y); its front faces along (zB - zA, 0, xA - xB): a wall from (0, 0) to (1, 0) faces -Z.
	void AddWall(f32 xA, f32 zA, f32 xB, f32 zB, f32 fTop, f32 fBottom, u16 usPolygonFlags = 0, s16 sMaterial = 0);
	// A block standing on fBottom with its top at fTop: the top, with convex rim edges and corners,
	// and four sides facing out, all of one material.
	void AddStep(f32 fMinX, f32 fMaxX, f32 fMinZ, f32 fMaxZ, f32 fTop, f32 fBottom, s16 sMaterial = 0);

	// The chunk, header included; the layout of its blocks when asked.
	void Write(Tool_ChunkWriter& rxOut, Layout* pxLayout = nullptr) const;
	// The MTRL chunk of m_axMaterials (newest version).
	void WriteMaterials(Tool_ChunkWriter& rxOut) const;
	// A whole level file: the file header, the MTRL chunk, the PHEN chunk and the terminator. The PHEN
	// chunk starts at *puPhenOffset when asked.
	std::vector<u8> LevelFile(u32* puPhenOffset = nullptr, Layout* pxLayout = nullptr) const;
	// Reads the PHEN chunk straight into the engine's static world, as the chunk's reader would, for
	// programs that need a world without a disc (benchmarks); materials are not converted. True when
	// the zone took it.
	bool LoadIntoStaticWorld() const;

private:
	Sector& CurrentSector();
	u16 AddVertex(Sector& rxSector, const Kelvo_Vector_3& v);
	void AddFace(const Kelvo_Vector_3* pxCorners, u32 uCorners, u16 usPolygonFlags, s16 sMaterial, u8 ucConvexity);
};
