/*
 * Emits one chunk: the name count, then the names in the order given, duplicates included.
 */
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

void Tool_TextureNamesChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<std::string>& axNames, s32 iVersion)
{
	rxOut.Begin("TEXT", iVersion).S32(s32(axNames.size()));
	for (const std::string& rxName : axNames)
		rxOut.String(rxName.c_str());
	rxOut.End();
}
