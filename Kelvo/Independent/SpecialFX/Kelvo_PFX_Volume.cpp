/*
 * Reads, writes and samples an emission volume. Both readers gather a record in locals and store
 * it once the failure test has passed. The readers, the writer and the size calculation all take
 * the float count from ShapeFloats, which keeps them in step on the record's length. Sampling
 * picks the union member by m_eType, so the type and the shape floats must change together.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_RandomGenerator.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace
{
// The box is the largest shape. A shape with more floats needs this raised, as both readers fill
// arrays of this size.
constexpr u32 kuMaxShapeFloats = 6;

// A draw as (v >> 1) / 2^31, in [0, 1).
f32 Unit(Kelvo_RandomGenerator& rxGenerator) { return f32(rxGenerator.Next()) * (1.0f / 2147483648.0f); }
f32 Between(Kelvo_RandomGenerator& rxGenerator, f32 a, f32 b) { return a + (b - a) * Unit(rxGenerator); }
} // namespace

u32 Kelvo_PFX_Volume::ShapeFloats(s32 iType)
{
	switch (iType)
	{
	case Kelvo_Volume_Cuboid:
		return 6;
	case Kelvo_Volume_Sphere:
		return 1;
	case Kelvo_Volume_Spheroid:
		return 3;
	default:
		return 0;
	}
}

// The shape shares its storage between the three descriptions, whose floats lie in record order from
// the start of the box.
void Kelvo_PFX_Volume::ProcessFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iType = rxCursor.ReadS32();
	const u32 uFlags = rxCursor.ReadU32();
	f32 afShape[kuMaxShapeFloats] = {};
	const u32 uFloats = ShapeFloats(iType);
	for (u32 i = 0; i < uFloats; ++i)
		afShape[i] = rxCursor.ReadF32();
	if (rxCursor.Failed())
		return;
	// An unknown type, say 7, is stored as it came, with no floats read for it.
	m_eType = Kelvo_Volume_Type(iType);
	m_uFlags = uFlags;
	for (u32 i = 0; i < uFloats; ++i)
		m_xCuboidDesc.m_xBB.m_fElement[i] = afShape[i];
}

bool Kelvo_PFX_Volume::ProcessFromFileHandle(int iFileHandle)
{
	Kelvo_Chunk_File_Stream xStream(iFileHandle);
	return ProcessFromChunkStream(xStream);
}

bool Kelvo_PFX_Volume::ProcessFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iType = 0;
	u32 uFlags = 0;
	rxStream >> iType >> uFlags;
	f32 afShape[kuMaxShapeFloats] = {};
	const u32 uFloats = ShapeFloats(iType);
	for (u32 i = 0; i < uFloats; ++i)
		rxStream >> afShape[i];
	if (rxStream.HasReadFailed())
		return false;
	m_eType = Kelvo_Volume_Type(iType);
	m_uFlags = uFlags;
	for (u32 i = 0; i < uFloats; ++i)
		m_xCuboidDesc.m_xBB.m_fElement[i] = afShape[i];
	return true;
}

void Kelvo_PFX_Volume::GeneratePointInVolume(Kelvo_RandomGenerator& rxGenerator, Kelvo_Vector_3& rxPoint) const
{
	rxPoint = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	switch (m_eType)
	{
	case Kelvo_Volume_Cuboid:
	{
		const Kelvo_Bounding_Box& rxBox = m_xCuboidDesc.m_xBB;
		f32* afPoint[3] = {&rxPoint.x, &rxPoint.y, &rxPoint.z};
		// Face f lies on axis f / 2, at its minimum for an even f.
		const u32 uFace = SpawnsOnSurface() ? rxGenerator.Next() % 6 : 6;
		for (u32 uAxis = 0; uAxis < 3; ++uAxis)
		{
			const f32 fMin = rxBox.m_fElement[2 * uAxis], fMax = rxBox.m_fElement[2 * uAxis + 1];
			// Without the surface flag uFace is 6, and 6 / 2 = 3 matches no axis, so all three
			// coordinates are drawn. Face 5 puts z (axis 2) at its maximum.
			if (uFace / 2 == uAxis)
				*afPoint[uAxis] = (uFace & 1) ? fMax : fMin;
			else
				*afPoint[uAxis] = Between(rxGenerator, fMin, fMax);
		}
		return;
	}
	case Kelvo_Volume_Sphere:
	case Kelvo_Volume_Spheroid:
	{
		// Compared with a squared length; it keeps near-zero vectors out of the division that
		// makes the direction unit length.
		const f32 fFloor = SpawnsOnSurface() ? 0.01f : 0.0f;
		Kelvo_Vector_3 d;
		f32 fLengthSq = 0.0f;
		// The unit ball fills about 52% of the cube the points are drawn from, so about two rounds
		// are needed on average, and the number of draws varies from call to call.
		do
		{
			d.x = Between(rxGenerator, -1.0f, 1.0f);
			d.y = Between(rxGenerator, -1.0f, 1.0f);
			d.z = Between(rxGenerator, -1.0f, 1.0f);
			fLengthSq = d * d;
		} while (fLengthSq > 1.0f || fLengthSq < fFloor);
		if (SpawnsOnSurface())
			d = d / std::sqrt(fLengthSq);
		if (m_eType == Kelvo_Volume_Sphere)
			rxPoint = d * m_xSphereDesc.m_fRadius;
		else
			rxPoint = Kelvo_Vector_3(d.x * m_xSpheroidDesc.m_fExtentX, d.y * m_xSpheroidDesc.m_fExtentY,
									 d.z * m_xSpheroidDesc.m_fExtentZ);
		return;
	}
	default:
		return;
	}
}

void Kelvo_PFX_Volume::FillInChunkBuffer(char*& rpcCursor) const
{
	// The size has to match what WriteToChunkStream writes: for a box 8 + 4 * 6 = 32 bytes.
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rpcCursor, GetChunkBufferSize());
	WriteToChunkStream(xStream);
}

void Kelvo_PFX_Volume::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << s32(m_eType) << m_uFlags;
	const u32 uFloats = ShapeFloats(m_eType);
	for (u32 i = 0; i < uFloats; ++i)
		rxStream << ShapeData()[i];
}

u32 Kelvo_PFX_Volume::GetChunkBufferSize() const { return kuHeadSize + 4 * ShapeFloats(m_eType); }
