/*
 * Looks once at a player profile and answers whether its level and tutorial progress fit the masks
 * read from the level. The registered creator makes the object and fills it through the chunk
 * cursor, and every later use depends on those fields. Reader and writer handle the same fields in
 * the same order, so a field added to one must be added to the other at the same place.
 * IsTriggered sets the fired mark before it compares anything, so a profile that does not match
 * uses up the look just as a matching one does.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_StateTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

Kelvo_Hashed_List<Vand_ServerEntity_StateTrigger> Vand_ServerEntity_StateTrigger::s_xList(Vand_ServerEntity_StateTrigger::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateStateTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_StateTrigger::CreateFromChunkBuffer(rxData);
}

// Every bit of uSet set in uField and none of uClear.
bool Matches(u32 uField, u32 uSet, u32 uClear) { return (uField & uSet) == uSet && (uField & uClear) == 0; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_StateTrigger::CLASSIFICATION,
							  CreateStateTrigger);

Vand_ServerEntity_StateTrigger::Vand_ServerEntity_StateTrigger(u32 uGuid) : Kelvo_ServerEntity_Trigger(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

// The registry was given this bare pointer, so it has to be taken out before the object's memory
// goes.
Vand_ServerEntity_StateTrigger::~Vand_ServerEntity_StateTrigger() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_StateTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxTrigger = new Vand_ServerEntity_StateTrigger(rxData.GetGuid());
	pxTrigger->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxTrigger;
}

void Vand_ServerEntity_StateTrigger::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	// The creator returns the object even after a short record; the failed cursor is what tells
	// its caller.
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Vand_ServerEntity_StateTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	u32 uFired = 0;
	rxStream >> uFired >> m_uLevelsComplete >> m_uLevelsIncomplete >> m_uLastLevel >> m_uTutorialsComplete >>
		m_uTutorialsIncomplete;
	m_bFired = uFired == 1;
}

void Vand_ServerEntity_StateTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuVersion;
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	rxStream << u32(m_bFired ? 1 : 0) << m_uLevelsComplete << m_uLevelsIncomplete << m_uLastLevel << m_uTutorialsComplete
			 << m_uTutorialsIncomplete;
}

bool Vand_ServerEntity_StateTrigger::IsTriggered()
{
	const bool bAlreadyFired = m_bFired;
	m_bFired = true;
	if (bAlreadyFired)
		return false;
	const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	// With m_uLevelsComplete 0x5 and m_uLevelsIncomplete 0x2, a field of 0xD passes (0xD & 0x5 is
	// 0x5, 0xD & 0x2 is 0), while 0x7 fails on bit 0x2. Masks of 0 pass any field, so a trigger
	// left at its defaults matches every profile.
	if (!Matches(pxProfile->GetLevelCompleteBitField(), m_uLevelsComplete, m_uLevelsIncomplete))
		return false;
	if (m_uLastLevel != kuAnyLevel && m_uLastLevel != pxProfile->GetLastCompletedLevel())
		return false;
	return Matches(pxProfile->GetTutorialCompleteBitField(), m_uTutorialsComplete, m_uTutorialsIncomplete);
}
