/*
 * Writes materials as one MTRL chunk in which the version alone sets the record size.
 */
#include "Tools/Lib/Tool_MaterialChunkWriter.h"

void Tool_MaterialChunkWriter::Write(Tool_ChunkWriter& rxOut, s32 iVersion, const std::vector<Material>& axMaterials)
{
	rxOut.Begin("MTRL", iVersion).S32(static_cast<s32>(axMaterials.size()));
	for (const Material& x : axMaterials)
	{
		// A version 5 record takes 36 bytes: three words for each of two layers, then three shared
		// words.
		for (int iLayer = 0; iLayer < (iVersion >= 2 ? 2 : 1); iLayer++)
		{
			rxOut.S32(x.m_aiTexture[iLayer]);
			if (iVersion >= 3)
				rxOut.S32(x.m_aiNormalMap[iLayer]);
			if (iVersion >= 5)
				rxOut.S32(x.m_aiSpecularMap[iLayer]);
		}
		rxOut.U32(x.m_uFlags);
		if (iVersion >= 1)
			rxOut.U32(x.m_uProjectFlags);
		if (iVersion >= 4)
			rxOut.U32(x.m_uAnimHash);
	}
	rxOut.End();
}
