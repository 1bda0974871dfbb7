/*
 * Writes the fragment hash and entry count, then six 32-bit words, 24 bytes, per entry; an empty
 * list leaves a count of zero.
 */
#include "Tools/Lib/Tool_FragmentChunkWriter.h"

void Tool_FragmentChunkWriter::Write(Tool_ChunkWriter& rxOut, u32 uFragmentHash, u32 uFlags, const std::vector<Tool_FragmentEntry>& axEntries)
{
	rxOut.Begin("FRAG", 0, uFlags).U32(uFragmentHash).S32(s32(axEntries.size()));
	for (const Tool_FragmentEntry& rxEntry : axEntries)
	{
		rxOut.U32(rxEntry.m_uShapeHash);
		for (f32 f : rxEntry.m_afPosition)
			rxOut.F32(f);
		rxOut.U32(rxEntry.m_uFlags).S32(rxEntry.m_iQuantity);
	}
	rxOut.End();
}
