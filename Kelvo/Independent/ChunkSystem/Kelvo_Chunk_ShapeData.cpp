/*
 * Reads a hash, a flag word and an optional box from the body, then passes them to the shape
 * handler in one call. That call comes after the last check, so a short body never reaches the
 * handler.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ShapeData.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ShapeData, KELVO_CHUNK_SHAPEDATA);

bool Kelvo_Chunk_ShapeData::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "SHPD");
	if (!xBody.IsValid())
		return false;
	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	const u32 uHash = rxCursor.ReadU32();
	const u32 uFlags = rxCursor.ReadU32();
	Kelvo_Bounding_Box xBox;
	if (uFlags & kuFlagHasBox)
	{
		for (f32& rf : xBox.m_fElement)
			rf = rxCursor.ReadF32();
	}
	// One test covers the reads above: the body needs 8 bytes without a box and 8 + 6 * 4 = 32
	// with one.
	if (rxCursor.Failed())
		return xBody.Refuse("its %u bytes are shorter than its flags 0x%X ask for", xBody.GetSize(), uFlags);
	Kelvo_Shape_System::s_xHandler.SetShapeData(uHash, uFlags, (uFlags & kuFlagHasBox) ? &xBox : nullptr);
	return true;
}
