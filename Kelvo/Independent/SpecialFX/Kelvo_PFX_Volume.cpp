#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace
{
constexpr u32 kuMaxShapeFloats = 6;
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
	m_eType = Kelvo_Volume_Type(iType);
	m_uFlags = uFlags;
	for (u32 i = 0; i < uFloats; ++i)
		m_xCuboidDesc.m_xBB.m_fElement[i] = afShape[i];
}

void Kelvo_PFX_Volume::FillInChunkBuffer(char*& rpcCursor) const
{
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
