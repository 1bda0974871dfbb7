#pragma once
// Writes the chunks that describe a file and its resources: "RSCF" (one embedded resource: its kind,
// sub-kind, data size, padded name and data) and "FNFO" (language variants and uncompressed size).
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_ResourceChunkWriter
{
public:
	static void WriteResourceFile(Tool_ChunkWriter& rxWriter, u32 uType, u32 uSubType, const char* szName,
								  const std::vector<u8>& xData);
	// Version 1 adds 4 bytes after the size.
	static void WriteFileInfo(Tool_ChunkWriter& rxWriter, bool bHasLanguageVariants, u32 uUncompressedSize,
							  s32 iVersion = 0);
};
