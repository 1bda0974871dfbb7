/*
 * Writes the material chunk: header, count, then one record per material, whose size grows with
 * the version. Version 0 takes 8 bytes a record, version 5 takes 36 (two layers of three words,
 * then three words).
 */
#include "Tools/Lib/Tools_MaterialChunkWriter.h"

void Tools_MaterialChunkWriter::Write(Tools_BEWriter& rxOut, s32 iVersion, const std::vector<Material>& axMaterials)
{
	// Records are built apart because the size word precedes them and must already include their
	// length.
	Tools_BEWriter xBody;
	for (const Material& x : axMaterials)
	{
		for (int iLayer = 0; iLayer < (iVersion >= 2 ? 2 : 1); iLayer++)
		{
			xBody.PutS32(x.m_aiTexture[iLayer]);
			if (iVersion >= 3)
				xBody.PutS32(x.m_aiNormalMap[iLayer]);
			if (iVersion >= 5)
				xBody.PutS32(x.m_aiSpecularMap[iLayer]);
		}
		xBody.PutU32(x.m_uFlags);
		if (iVersion >= 1)
			xBody.PutU32(x.m_uProjectFlags);
		if (iVersion >= 4)
			xBody.PutU32(x.m_uAnimHash);
	}
	const u8 aucID[4] = {'L', 'R', 'T', 'M'};
	for (u8 uc : aucID)
		rxOut.PutU8(uc);
	rxOut.PutU32(static_cast<u32>(kuHeaderSize + xBody.Size()));
	rxOut.PutS32(iVersion);
	rxOut.PutU32(0);
	rxOut.PutS32(static_cast<s32>(axMaterials.size()));
	rxOut.m_aucBytes.insert(rxOut.m_aucBytes.end(), xBody.m_aucBytes.begin(), xBody.m_aucBytes.end());
}
