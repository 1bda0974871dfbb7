#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"

// The game's statistics chunk: its version, the level timer and the deaths.
void Tool_WriteDiscGameStats(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = rxEntry.S32("version", 1);
	const f32 fTimer = rxEntry.F32("level timer");
	const u32 uDeaths = rxEntry.U32("deaths");
	rxEntry.Finish();
	Tool_GameChunkWriter::WriteGameStats(rxOut, fTimer, uDeaths, iVersion);
}

// A chunk the game reads past: its version, flags and body bytes.
void Tool_WriteDiscIgnored(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = rxEntry.S32("version", 0);
	const u32 uFlags = rxEntry.U32("flags", 0);
	std::vector<u8> aucBody;
	for (const Tool_DiscValue& rxByte : rxEntry.Array("body"))
		aucBody.push_back(rxByte.U8());
	rxEntry.Finish();
	Tool_GameChunkWriter::WriteIgnored(rxOut, aucBody, iVersion, uFlags);
}
