/*
 * Builds the level records of the game's own triggers as flat byte buffers. Each record method
 * gathers its class's fields in a local chunk writer and joins them behind the bytes from
 * HeadRecord, so the version word and the engine trigger's part lead each record. The methods keep
 * no state between calls.
 */
#include "Tools/Lib/Tool_GameTriggerWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

// The 3 and 4 are the versions of the engine's two parts and stay fixed. uVersion changes the
// leading word alone, so each caller must test its own version for the fields it adds.
Tool_GameTriggerWriter::Bytes Tool_GameTriggerWriter::HeadRecord(u32 uVersion, const Head& rxHead)
{
	Tool_ChunkWriter xVersion;
	xVersion.U32(uVersion);
	return Tool_TriggerWriter::Join({xVersion.Body(), Tool_TriggerWriter::ActivatableHead(3, rxHead.m_bActive),
									 Tool_TriggerWriter::TriggerPart(4, rxHead.m_ausBlocks)});
}

Tool_GameTriggerWriter::Bytes Tool_GameTriggerWriter::ObjectiveRecord(const Objective& rxObjective)
{
	Tool_ChunkWriter xOwn;
	xOwn.S32(rxObjective.m_iNumber);
	if (rxObjective.m_uVersion >= 1)
		xOwn.U32(rxObjective.m_uTextID);
	return Tool_TriggerWriter::Join({HeadRecord(rxObjective.m_uVersion, rxObjective.m_xHead), xOwn.Body()});
}

Tool_GameTriggerWriter::Bytes Tool_GameTriggerWriter::StateTriggerRecord(const StateTrigger& rxTrigger)
{
	Tool_ChunkWriter xOwn;
	xOwn.U32(rxTrigger.m_uFired)
		.U32(rxTrigger.m_uLevelsComplete)
		.U32(rxTrigger.m_uLevelsIncomplete)
		.U32(rxTrigger.m_uLastLevel)
		.U32(rxTrigger.m_uTutorialsComplete)
		.U32(rxTrigger.m_uTutorialsIncomplete);
	return Tool_TriggerWriter::Join({HeadRecord(rxTrigger.m_uVersion, rxTrigger.m_xHead), xOwn.Body()});
}

Tool_GameTriggerWriter::Bytes Tool_GameTriggerWriter::TransitionTriggerRecord(const TransitionTrigger& rxTrigger)
{
	Tool_ChunkWriter xOwn;
	xOwn.String(rxTrigger.m_xLevelName.c_str());
	return Tool_TriggerWriter::Join({HeadRecord(rxTrigger.m_uVersion, rxTrigger.m_xHead), xOwn.Body()});
}

Tool_GameTriggerWriter::Bytes Tool_GameTriggerWriter::JorvRingRecord(const JorvRing& rxRing)
{
	Tool_ChunkWriter xOwn;
	for (f32 f : rxRing.m_afPosition)
		xOwn.F32(f);
	xOwn.S32(rxRing.m_iScore);
	// Version 0 ends after the score with 16 bytes of own fields; the nine floats bring that to
	// 52.
	if (rxRing.m_uVersion >= 1)
		for (f32 f : rxRing.m_afOrientation)
			xOwn.F32(f);
	return Tool_TriggerWriter::Join({HeadRecord(rxRing.m_uVersion, rxRing.m_xHead), xOwn.Body()});
}
