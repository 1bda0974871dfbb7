/*
 * Writes the weather chunk in one pass between Begin and End; the version only decides whether the
 * old-record block comes before the sun values.
 */
#include "Tools/Lib/Tool_WeatherChunkWriter.h"

void Tool_WeatherChunkWriter::Write(Tool_ChunkWriter& rxOut, s32 iVersion, const Tool_WeatherValues& rxValues)
{
	rxOut.Begin("WTHR", iVersion);
	if (iVersion <= 9)
	{
		rxOut.U32(u32(rxValues.m_axOldRecords.size()));
		for (int i = 0; i < 5; ++i)
			rxOut.U32(0);
		for (const std::vector<u8>& rxRecord : rxValues.m_axOldRecords)
		{
			// Resizes a copy, leaving the caller's record alone: a shorter one is filled with
			// zeros, a longer one cut, so every record takes exactly 36 bytes.
			std::vector<u8> xRecord = rxRecord;
			xRecord.resize(36);
			rxOut.Bytes(xRecord.data(), 36);
		}
	}
	rxOut.U32(rxValues.m_uSunFlags);
	for (f32 f : rxValues.m_afSunPosition)
		rxOut.F32(f);
	for (f32 f : rxValues.m_afSunColour)
		rxOut.F32(f);
	rxOut.U32(rxValues.m_uGlowTint).F32(rxValues.m_fGlowLevel);
	rxOut.F32(rxValues.m_fHorizonGlareSizeDown).F32(rxValues.m_fHorizonGlareSizeUp);
	rxOut.End();
}
