/*
 * Reads the hash at the head of the chunk's body and lets the shape handler read the parts from
 * the same cursor. The cursor's failure state is what tells a body that is too short from a shape
 * the handler turned down.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Shape.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Shape, KELVO_CHUNK_SHAPE);

bool Kelvo_Chunk_Shape::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "SHAP");
	if (!xBody.IsValid())
		return false;
	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	const u32 uHash = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return xBody.Refuse("it has no shape hash");
	if (Kelvo_Shape_System::s_xHandler.NewShape(uHash, rxCursor))
		return true;
	// A false from NewShape with the cursor still good goes back without a log line from here.
	if (rxCursor.Failed())
		return xBody.Refuse("shape 0x%08X: its parts do not lie within the chunk's %u bytes", uHash, xBody.GetSize());
	return false;
}
