#pragma once
// An emission volume: the region in which an emitter places its new particles, centred on the
// emitter. A point, an axis-aligned box, a sphere or a spheroid (its three half-axes), filled or only
// on its surface.
//
// Its record, the same in effect templates, in the chunk data of particle-effect entities and in
// saves (big-endian words): the type, the flag word, then the shape's floats (a box MinX, MaxX, MinY,
// MaxY, MinZ, MaxZ; a sphere its radius; a spheroid its extents x, y, z; a point nothing). A type
// outside the four has no shape data: it is read and written as its 8-byte head.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;
class Kelvo_RandomGenerator;
class Kelvo_Vector_3;

enum Kelvo_Volume_Type : s32
{
	Kelvo_Volume_Point = 0,
	Kelvo_Volume_Cuboid = 1,
	Kelvo_Volume_Sphere = 2,
	Kelvo_Volume_Spheroid = 3,
};

struct Kelvo_Volume_Cuboid_Desc
{
	Kelvo_Bounding_Box m_xBB;
};

struct Kelvo_Volume_Sphere_Desc
{
	f32 m_fRadius;
};

struct Kelvo_Volume_Spheroid_Desc
{
	f32 m_fExtentX, m_fExtentY, m_fExtentZ;
};

class Kelvo_PFX_Volume
{
public:
	// m_uFlags.
	static constexpr u32 kuSpawnOnSurface = 0x80000000u;
	static constexpr u32 kuUseOrientation = 0x40000000u;
	static constexpr u32 kuHeadSize = 8;

	// A point with no flags.
	Kelvo_PFX_Volume() : m_xCuboidDesc{Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)} {}

	// Reads the record at the cursor and moves it past; a record cut short fails the cursor and leaves
	// the volume as it was.
	void ProcessFromChunkBuffer(Kelvo_BE_Cursor& rxCursor);
	// Reads the record from an open file at its position, as ProcessFromChunkBuffer does.
	bool ProcessFromFileHandle(int iFileHandle);
	// The same from a chunk stream; false (the volume as it was, the stream failed) when cut short.
	bool ProcessFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Writes the record at the pointer (GetChunkBufferSize bytes) and moves it past.
	void FillInChunkBuffer(char*& rpcCursor) const;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	// 8, 32, 12 or 20 by type; 8 for a type outside the four.
	u32 GetChunkBufferSize() const;

	// A random point of the volume around the origin, drawn from the generator: a box x, y, z between
	// its bounds (three draws), its surface one face from a draw then the two other axes; a sphere or
	// spheroid by rejection of directions in the unit ball (on the surface: at least 0.1 long, then
	// made unit length) scaled by the radius or the extents. A point, or an unknown type, gives the
	// origin and draws nothing.
	void GeneratePointInVolume(Kelvo_RandomGenerator& rxGenerator, Kelvo_Vector_3& rxPoint) const;

	bool SpawnsOnSurface() const { return (m_uFlags & kuSpawnOnSurface) != 0; }
	bool UsesOrientation() const { return (m_uFlags & kuUseOrientation) != 0; }

	Kelvo_Volume_Type m_eType = Kelvo_Volume_Point;
	union
	{
		Kelvo_Volume_Cuboid_Desc m_xCuboidDesc;
		Kelvo_Volume_Sphere_Desc m_xSphereDesc;
		Kelvo_Volume_Spheroid_Desc m_xSpheroidDesc;
	};
	u32 m_uFlags = 0;

private:
	// The shape's float count for the type: 6, 1 or 3; 0 for a point or a type outside the four.
	static u32 ShapeFloats(s32 iType);
	const f32* ShapeData() const { return m_xCuboidDesc.m_xBB.m_fElement; }
};
