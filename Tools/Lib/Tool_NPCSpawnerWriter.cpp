/*
 * Lays out one NPC spawner record field by field in a local chunk writer and returns the bytes
 * gathered there.
 */
#include "Tools/Lib/Tool_NPCSpawnerWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

Tool_NPCSpawnerWriter::Bytes Tool_NPCSpawnerWriter::Record(const Spawner& rxSpawner)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxSpawner.m_uVersion);
	Tool_EntityChunkWriter::WriteServerHead(xOut, rxSpawner.m_axEvents);
	for (f32 f : rxSpawner.m_afOrientation)
		xOut.F32(f);
	for (f32 f : rxSpawner.m_afPosition)
		xOut.F32(f);
	xOut.U32(rxSpawner.m_uBaseGuid).U32(rxSpawner.m_uCount);
	for (u32 u : rxSpawner.m_auSlots)
		xOut.U32(u);
	xOut.F32(rxSpawner.m_fMaxTimer).F32(rxSpawner.m_fMinTimer);
	// Version 0 ends at the minimum timer, so any flags given are dropped there.
	if (rxSpawner.m_uVersion >= 1)
		xOut.U32(rxSpawner.m_uFlags);
	return xOut.Body();
}
