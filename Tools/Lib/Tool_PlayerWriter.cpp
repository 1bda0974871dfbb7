/*
 * Builds the game's start point, respawn and player state records by wrapping records from the
 * engine-level writers. Each method writes its own version word, appends the finished inner record
 * as raw bytes, and adds the game's fields after it where there are any.
 */
#include "Tools/Lib/Tool_PlayerWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

Tool_PlayerWriter::Bytes Tool_PlayerWriter::StartPointRecord(const StartPoint& rxStartPoint)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxStartPoint.m_uVersion);
	const Bytes aucEngine = Tool_SpawnerWriter::StartPointRecord(rxStartPoint.m_xEngine);
	xOut.Bytes(aucEngine.data(), u32(aucEngine.size()));
	if (rxStartPoint.m_uVersion >= 7)
		xOut.U16(rxStartPoint.m_usPlayerIndex).U16(rxStartPoint.m_usCharacterClassification).U32(rxStartPoint.m_uBlueprintHash);
	else if (rxStartPoint.m_uVersion == 6)
		xOut.U32(rxStartPoint.m_usCharacterClassification)
			.U32(rxStartPoint.m_usPlayerIndex == 0 ? 0x80000000u : 0u)
			.U32(rxStartPoint.m_uBlueprintHash);
	return xOut.Body();
}

Tool_PlayerWriter::Bytes Tool_PlayerWriter::RespawnRecord(u32 uGameVersion, const Tool_SpawnerWriter::StartPoint& rxEngine)
{
	Tool_ChunkWriter xOut;
	xOut.U32(uGameVersion);
	const Bytes aucEngine = Tool_SpawnerWriter::StartPointRecord(rxEngine);
	xOut.Bytes(aucEngine.data(), u32(aucEngine.size()));
	return xOut.Body();
}

Tool_PlayerWriter::Bytes Tool_PlayerWriter::PlayerStateRecord(const PlayerState& rxState)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxState.m_uVersion);
	// The inner versions are fixed, so changing m_uVersion alters the leading word but not the
	// layout.
	const Bytes aucActor = Tool_PhysicalObjectWriter::WriteActorRecord(kuActorVersion, rxState.m_xActor, kuGameVersion,
																	   rxState.m_xGame, kuEngineVersion, rxState.m_xRecord);
	xOut.Bytes(aucActor.data(), u32(aucActor.size()));
	xOut.U32(rxState.m_uOwnerGuid).U32(rxState.m_uRespawnGuid).F32(rxState.m_fPower);
	return xOut.Body();
}
