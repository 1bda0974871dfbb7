/*
 * Writes a list of coronas as one chunk: Begin, the count, the records in list order, then End.
 * The version alone selects the optional words, and an empty list still gives a chunk with count
 * 0.
 */
#include "Tools/Lib/Tool_CoronaChunkWriter.h"

void Tool_CoronaChunkWriter::Write(Tool_ChunkWriter& rxOut, s32 iVersion, const std::vector<Tool_StaticCorona>& axCoronas)
{
	rxOut.Begin("CRNA", iVersion, 0).S32(s32(axCoronas.size()));
	if (iVersion > 0)
		rxOut.U32(0);
	for (const Tool_StaticCorona& rxCorona : axCoronas)
	{
		if (iVersion >= 1)
			rxOut.Fill(12);
		for (f32 f : rxCorona.m_afColour)
			rxOut.F32(f);
		rxOut.F32(rxCorona.m_fRadius).S32(rxCorona.m_iTexture);
		for (f32 f : rxCorona.m_afPosition)
			rxOut.F32(f);
		for (f32 f : rxCorona.m_afDirection)
			rxOut.F32(f);
		rxOut.U32(rxCorona.m_uFlags);
		if (iVersion >= 2)
			rxOut.String(rxCorona.m_xName.c_str());
		if (iVersion >= 3)
			rxOut.U32(0);
	}
	rxOut.End();
}
