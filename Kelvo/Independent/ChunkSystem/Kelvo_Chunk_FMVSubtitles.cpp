/*
 * Decodes a movie subtitle table into a local array and passes it to Kelvo_FMVSubtitles::Set in
 * one call, the only step that changes the table, after the version and the record count have been
 * checked.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_FMVSubtitles.h"

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Sound/Kelvo_FMVSubtitles.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_FMVSubtitles, KELVO_CHUNK_FMVSUBTITLES);

namespace
{
constexpr u32 kuRecordBytes = 12;
} // namespace

bool Kelvo_Chunk_FMVSubtitles::Process(int iFileHandle) const
{
	if (Version > 0)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk SUBT refused: version %d is newer than 0", s32(Version));
		return false;
	}
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const u32 uCount = xCursor.ReadU32();
	// The product is taken in 64 bits because it can wrap in 32: 0x15555556 records of 12 bytes
	// would come to 8 and pass as fitting. The loop below relies on this test and does not look
	// for failed reads.
	if (!xBody.IsValid() || xCursor.Failed() || u64(uCount) * kuRecordBytes > xCursor.Remaining())
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk SUBT refused: its %u records do not fit its %u bytes", uCount,
							xBody.GetSize());
		return false;
	}
	std::vector<Kelvo_FMVSubtitle> axRecords(uCount);
	for (Kelvo_FMVSubtitle& rx : axRecords)
	{
		rx.m_fStartTime = xCursor.ReadF32();
		rx.m_fEndTime = xCursor.ReadF32();
		rx.m_uTextID = xCursor.ReadU32();
	}
	Kelvo_FMVSubtitles::Set(axRecords.data(), s32(uCount));
	return true;
}
