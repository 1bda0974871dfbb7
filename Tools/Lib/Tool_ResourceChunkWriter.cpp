#include "Tools/Lib/Tool_ResourceChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_ResourceChunkWriter::WriteResourceFile(Tool_ChunkWriter& rxWriter, u32 uType, u32 uSubType, const char* szName,
												 const std::vector<u8>& xData)
{
	rxWriter.Begin("RSCF").U32(uType).U32(uSubType).U32(u32(xData.size())).String(szName);
	rxWriter.Bytes(xData.data(), u32(xData.size())).End();
}

void Tool_ResourceChunkWriter::WriteFileInfo(Tool_ChunkWriter& rxWriter, bool bHasLanguageVariants,
											 u32 uUncompressedSize, s32 iVersion)
{
	rxWriter.Begin("FNFO", iVersion, bHasLanguageVariants ? 1u : 0u).U32(uUncompressedSize);
	if (iVersion == 1)
		rxWriter.U32(0);
	rxWriter.End();
}
