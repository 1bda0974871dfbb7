/*
 * Joins the trigger base, which handles blocks and state changes, to the volumes base, which holds
 * the boxes and their data. Both tests hand the same occupancy question to the trigger base, and
 * loading and saving run the trigger's data first and the volume part second.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_AdvancedVolumeTrigger.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

Kelvo_ServerEntity_AdvancedVolumeTrigger::Kelvo_ServerEntity_AdvancedVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Trigger(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	ReadPart(rxCursor);
}

bool Kelvo_ServerEntity_AdvancedVolumeTrigger::IsTriggered()
{
	// The lambda calls the virtual IsVolumeOccupied, so a derived class changes both tests by
	// overriding that one method.
	return TestTriggered([this] { return IsVolumeOccupied(); });
}

bool Kelvo_ServerEntity_AdvancedVolumeTrigger::IsUnTriggered()
{
	return TestUnTriggered([this] { return IsVolumeOccupied(); });
}

void Kelvo_ServerEntity_AdvancedVolumeTrigger::OnUnTrigger()
{
	Kelvo_ServerEntity_Trigger::OnUnTrigger();
	// Runs after the base call, so the untrigger block goes out before the deactivation.
	if (IsTriggerOnce())
		OnDeactivation();
}

u32 Kelvo_ServerEntity_AdvancedVolumeTrigger::GetChunkBufferSize()
{
	// GetPartSize has to match what FillInPart writes.
	return Kelvo_ServerEntity_Trigger::GetChunkBufferSize() + GetPartSize();
}

void Kelvo_ServerEntity_AdvancedVolumeTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Trigger::FillInChunkBuffer(rpcCursor);
	FillInPart(rpcCursor);
}

void Kelvo_ServerEntity_AdvancedVolumeTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	ReadPart(rxStream);
}

void Kelvo_ServerEntity_AdvancedVolumeTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	WritePart(rxStream);
}
