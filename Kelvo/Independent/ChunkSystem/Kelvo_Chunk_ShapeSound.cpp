/*
 * Fills the shape-sound store from one chunk of fixed-size records. The count is checked against
 * the whole body before the first record is added, so a bad count leaves the store empty. A chunk
 * of zero records also leaves it empty, and a later chunk is then still read.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ShapeSound.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ShapeSound, KELVO_CHUNK_SHAPESOUND);

namespace
{
constexpr u32 kuRecordBytes = 12;
} // namespace

bool Kelvo_Chunk_ShapeSound::Process(int iFileHandle) const
{
	Kelvo_ShapeSound_Handler& rxStore = Kelvo_ShapeSound_System::s_xHandler;
	if (rxStore.m_xShapeSoundTree.GetNumberOfNodes() != 0)
		return false;
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "SHSN");
	const s32 iRecords = m_iNumRecords;
	// The product is 64-bit: 0x15555556 records would need 0x100000008 bytes, which 32 bits would
	// cut to 8.
	if (!x.Ok() || iRecords < 0 || u64(iRecords) * kuRecordBytes > x.Remaining())
		return x.Refuse("its %d records are negative or run past the body", iRecords);
	for (s32 i = 0; i < iRecords; ++i)
	{
		Kelvo_ShapeSounds xRecord;
		xRecord.m_uShapeHash = x.ReadU32();
		xRecord.m_iHitSound = x.ReadS32();
		xRecord.m_iDestroyedSound = x.ReadS32();
		rxStore.AddShapeSounds(xRecord);
	}
	return true;
}
