/*
 * Turns a sky into one SKYB chunk, with the version deciding which groups of fields appear.
 * NumberOfNames gives a version's count of name slots and Write fills exactly that many.
 */
#include "Tools/Lib/Tool_SkyBoxChunkWriter.h"

u32 Tool_SkyBoxChunkWriter::NumberOfNames(s32 iVersion)
{
	if (iVersion == 2)
		return 6;
	if (iVersion == 3 || iVersion == 4)
		return 7;
	return iVersion >= 5 && iVersion <= 10 ? 8 : 0;
}

void Tool_SkyBoxChunkWriter::Write(Tool_ChunkWriter& rxOut, s32 iVersion, const Tool_SkyBox& rxSky)
{
	rxOut.Begin("SKYB", iVersion, 0).F32(rxSky.m_afColour[0]).F32(rxSky.m_afColour[1]).F32(rxSky.m_afColour[2]);
	if (iVersion != 1)
	{
		rxOut.F32(rxSky.m_fOrientation);
		// The version fixes the slot count, so surplus names are dropped and lacking ones become
		// empty strings: version 3 with two names writes those two and five empty ones.
		for (u32 i = 0; i < NumberOfNames(iVersion); ++i)
			rxOut.String(i < rxSky.m_axNames.size() ? rxSky.m_axNames[i].c_str() : "");
		if (iVersion >= 4)
			rxOut.U32(rxSky.m_uCloudFlags);
		if (iVersion >= 7)
		{
			rxOut.U32(u32(rxSky.m_axObjects.size()));
			for (const Tool_SkyBoxObject& rxObject : rxSky.m_axObjects)
			{
				for (f32 f : rxObject.m_afPosition)
					rxOut.F32(f);
				for (f32 f : rxObject.m_afOrientation)
					rxOut.F32(f);
				rxOut.U32(rxObject.m_uShapeOrSkin).U32(rxObject.m_uAnimation);
				// Object records vary in length: a reader has to test the animation word before it
				// knows whether the flags follow.
				if (rxObject.m_uAnimation != 0)
					rxOut.S32(rxObject.m_iAnimFlags);
				if (iVersion >= 9)
					rxOut.U32(rxObject.m_uFlags);
			}
		}
		if (iVersion >= 8)
			rxOut.F32(rxSky.m_afObjectColour[0]).F32(rxSky.m_afObjectColour[1]).F32(rxSky.m_afObjectColour[2]);
		if (iVersion >= 10)
			rxOut.String(rxSky.m_xName.c_str());
	}
	rxOut.End();
}
