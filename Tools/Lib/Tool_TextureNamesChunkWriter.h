#pragma once
// Writes the texture names "TEXT" as the engine reads them: the 20-byte header (the chunk header and
// the count), then each name as a padded string, file-local texture i being the i-th name.
#include <string>
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_TextureNamesChunkWriter
{
public:
	// From version 3 the file has its own materials; below, one is made per texture.
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<std::string>& axNames, s32 iVersion = 3);
};
