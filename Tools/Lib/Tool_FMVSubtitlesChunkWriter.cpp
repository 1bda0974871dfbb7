/*
 * Emits subtitle records as one chunk; both overloads end in the same loop, which writes every
 * record given, whatever the count word says.
 */
#include "Tools/Lib/Tool_FMVSubtitlesChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_FMVSubtitlesChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Record>& axRecords, s32 iVersion)
{
	Write(rxOut, axRecords, iVersion, u32(axRecords.size()));
}

void Tool_FMVSubtitlesChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Record>& axRecords, s32 iVersion,
										 u32 uCount)
{
	rxOut.Begin("SUBT", iVersion).U32(uCount);
	for (const Record& rx : axRecords)
		rxOut.F32(rx.m_fStart).F32(rx.m_fEnd).U32(rx.m_uTextID);
	rxOut.End();
}
