/*
 * Writes a count, a default type and the types in order; Write supplies the list's own size as the
 * count, while WriteWithCount does not compare the count with the list.
 */
#include "Tools/Lib/Tool_ModuleReverbChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_ModuleReverbChunkWriter::Write(Tool_ChunkWriter& rxWriter, s32 iDefaultType, const std::vector<s32>& aiTypes,
										 s32 iVersion)
{
	WriteWithCount(rxWriter, s32(aiTypes.size()), iDefaultType, aiTypes, iVersion);
}

void Tool_ModuleReverbChunkWriter::WriteWithCount(Tool_ChunkWriter& rxWriter, s32 iCount, s32 iDefaultType,
												  const std::vector<s32>& aiTypes, s32 iVersion)
{
	rxWriter.Begin("MRVB", iVersion).S32(iCount).S32(iDefaultType);
	for (s32 iType : aiTypes)
		rxWriter.S32(iType);
	rxWriter.End();
}
