#include "Tools/Lib/Tool_GameChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_GameChunkWriter::WriteGameStats(Tool_ChunkWriter& rxWriter, f32 fLevelTimer, u32 uDeaths, s32 iVersion)
{
	rxWriter.Begin("stat", iVersion).F32(fLevelTimer).U32(uDeaths).End();
}

void Tool_GameChunkWriter::WriteIgnored(Tool_ChunkWriter& rxWriter, const std::vector<u8>& aucBody, s32 iVersion,
										u32 uFlags)
{
	rxWriter.Begin("ignr", iVersion, uFlags).Bytes(aucBody.data(), static_cast<u32>(aucBody.size())).End();
}
