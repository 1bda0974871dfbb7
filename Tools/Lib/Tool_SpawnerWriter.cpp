/*
 * Builds each record in a local chunk writer and returns its body, without opening a chunk, since
 * the entity chunk supplies the framing. The version word comes first and decides what follows it.
 * Counts are written as given, apart from the lists that follow them.
 */
#include "Tools/Lib/Tool_SpawnerWriter.h"

typedef Tool_SpawnerWriter::Bytes Bytes;

Bytes Tool_SpawnerWriter::TeleporterRecord(const Teleporter& rxTeleporter)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxTeleporter.m_uVersion);
	if (rxTeleporter.m_uVersion == 0)
	{
		xOut.U32(rxTeleporter.m_uFlags).F32(rxTeleporter.m_fFadeOutDuration).F32(rxTeleporter.m_fFadeInDuration);
		xOut.U32(rxTeleporter.m_uFadeColour).S32(rxTeleporter.m_iCount);
		for (u32 uGuid : rxTeleporter.m_auDestinations)
			xOut.U32(uGuid);
	}
	return xOut.Body();
}

Bytes Tool_SpawnerWriter::DestinationRecord(u32 uVersion, const f32 (&afPosition)[3], const f32 (&afQuat)[4])
{
	Tool_ChunkWriter xOut;
	xOut.U32(uVersion);
	if (uVersion == 0)
	{
		for (f32 f : afPosition)
			xOut.F32(f);
		for (f32 f : afQuat)
			xOut.F32(f);
	}
	return xOut.Body();
}

Bytes Tool_SpawnerWriter::StartPointRecord(const StartPoint& rxStartPoint)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxStartPoint.m_iVersion);
	// The two version tests overlap on purpose of layout: version 0 writes only the placement, 1
	// the head and then the placement, and 2 only the head.
	if (rxStartPoint.m_iVersion >= 1)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxStartPoint.m_axEvents);
	if (rxStartPoint.m_iVersion == 0 || rxStartPoint.m_iVersion == 1)
	{
		for (f32 f : rxStartPoint.m_afPosition)
			xOut.F32(f);
		for (f32 f : rxStartPoint.m_afOrientation)
			xOut.F32(f);
		xOut.U32(rxStartPoint.m_uFlags);
	}
	return xOut.Body();
}

Bytes Tool_SpawnerWriter::AttractorControllerRecord(const AttractorController& rxController)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxController.m_iVersion);
	// Unlike the start point's, this head is written whatever the version.
	Tool_EntityChunkWriter::WriteServerHead(xOut, rxController.m_axEvents);
	xOut.U32(rxController.m_uToolsID).U32(rxController.m_uCount);
	for (u32 uID : rxController.m_auIDs)
		xOut.U32(uID);
	return xOut.Body();
}
