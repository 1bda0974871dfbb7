/*
 * Reads the scripted-movement record of versions 0 to 2 into the members and writes it back as
 * version 2, so one read and one write bring an older record up to date.
 */
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Node_Base.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Resource.h"

// Version 1 has one exit wait, which stands for both; version 0 wraps the version-1 fields in a word
// before and one after.
void Kelvo_Gamescene_Node_Base::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// Declared first so that the tag covers the whole read and is popped on the early return too.
	Kelvo_Gamescene_Resource xTag;
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (iVersion < 0 || iVersion > kiVersion)
		return;
	if (iVersion == 0)
		rxStream.Skip(4);
	rxStream >> m_uGamesceneBaseFlags >> m_fMinExitWaitTime;
	if (iVersion == 2)
		rxStream >> m_fMaxExitWaitTime;
	else
		m_fMaxExitWaitTime = m_fMinExitWaitTime;
	rxStream >> m_fSpecialActionChance >> m_fRangeFromActor >> m_uRangeActorGuid >> m_uAnimationSequenceID >>
		m_uExitConditions >> m_uSpecialAction;
	if (iVersion == 0)
		rxStream.Skip(4);
}

void Kelvo_Gamescene_Node_Base::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order must match the reader's. m_iAStarIndex is not part of the record.
	rxStream << kiVersion << m_uGamesceneBaseFlags << m_fMinExitWaitTime << m_fMaxExitWaitTime << m_fSpecialActionChance
			 << m_fRangeFromActor << m_uRangeActorGuid << m_uAnimationSequenceID << m_uExitConditions << m_uSpecialAction;
}
