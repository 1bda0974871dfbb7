#pragma once
// Writes the module links "MLIN" as the engine reads them: the 20-byte header (the chunk header and
// the module count), then for version 1, per module, its link count and the linked module indexes.
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_ModuleLinkingChunkWriter
{
public:
	// One list of links per module; the header's count is the number of lists unless given.
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<std::vector<u32>>& aauLinks, s32 iVersion = 1,
					  s32 iCount = -1);
};
