#pragma once
// Writes "MRVB", the level's reverb types by module: the 24-byte header (the module count n and the
// default type after the usual 16 bytes) and n types, -1 for a module that takes the default.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_ModuleReverbChunkWriter
{
public:
	static void Write(Tool_ChunkWriter& rxWriter, s32 iDefaultType, const std::vector<s32>& aiTypes, s32 iVersion = 0);
	// The header's count as given, whatever the types that follow (bad-input fixtures).
	static void WriteWithCount(Tool_ChunkWriter& rxWriter, s32 iCount, s32 iDefaultType, const std::vector<s32>& aiTypes,
							   s32 iVersion = 0);
};
