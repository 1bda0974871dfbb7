/*
 * Writes a count and, for version 1 alone, the link lists; a negative iCount stands for the number
 * of lists.
 */
#include "Tools/Lib/Tool_ModuleLinkingChunkWriter.h"

void Tool_ModuleLinkingChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<std::vector<u32>>& aauLinks,
										  s32 iVersion, s32 iCount)
{
	rxOut.Begin("MLIN", iVersion).S32(iCount >= 0 ? iCount : s32(aauLinks.size()));
	if (iVersion == 1)
		for (const std::vector<u32>& rauLinks : aauLinks)
		{
			rxOut.U32(u32(rauLinks.size()));
			for (u32 u : rauLinks)
				rxOut.U32(u);
		}
	rxOut.End();
}
