/*
 * Writes a fog chunk whose body of ten floats exists in version 1 only; with another version the
 * header stands alone.
 */
#include "Tools/Lib/Tool_FogChunkWriter.h"

void Tool_FogChunkWriter::Write(Tool_ChunkWriter& rxOut, s32 iVersion, u32 uFlags, const Tool_FogValues& rxValues)
{
	rxOut.Begin("FOG ", iVersion, uFlags);
	if (iVersion == 1)
	{
		for (f32 f : rxValues.m_afColour)
			rxOut.F32(f);
		rxOut.F32(rxValues.m_fNearPlane).F32(rxValues.m_fFarPlane).F32(rxValues.m_fValueAtFarPlane);
		rxOut.F32(rxValues.m_fSkyboxBlendFactor).F32(rxValues.m_afGraphPoint[0]).F32(rxValues.m_afGraphPoint[1]);
	}
	rxOut.End();
}
