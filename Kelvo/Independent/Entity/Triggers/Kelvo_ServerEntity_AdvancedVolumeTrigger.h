#pragma once
// The volume trigger (classification 20): a trigger over a set of oriented boxes that fires its
// trigger block when the boxes become occupied, or, with the trigger-on-not-occupied flag, when they
// become empty, and its untrigger block when that ends; with the trigger-once flag it switches itself
// off at its first untrigger, to fire again only after message 3. Each change fires once. What
// occupies the boxes is the game's to say: this class's own IsVolumeOccupied answers false, and the
// game's class for classification 20 overrides it, reading the list flags and the specific GUID.
// Activation resets nothing, so a trigger deactivated while triggered is still triggered when
// reactivated. Its part of the chunk data and save stream: see Kelvo_AdvancedVolumeTrigger_Volumes.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_AdvancedVolumeTrigger_Volumes.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_ServerEntity_AdvancedVolumeTrigger : public Kelvo_ServerEntity_Trigger, public Kelvo_AdvancedVolumeTrigger_Volumes
{
public:
	static constexpr u16 CLASSIFICATION = 20;

	// The trigger's data, then the volume trigger's part.
	Kelvo_ServerEntity_AdvancedVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	void Reset() override {}
	// True when any box holds the point, tried in order; false without boxes.
	virtual bool Contains(const Kelvo_Vector_3& xPoint) const { return AnyVolumeContains(xPoint); }
	virtual bool IsVolumeOccupied() { return false; }

	bool IsTriggered() override;
	bool IsUnTriggered() override;
	// The untrigger block, then, for a trigger-once trigger, its deactivation.
	void OnUnTrigger() override;

	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
};
