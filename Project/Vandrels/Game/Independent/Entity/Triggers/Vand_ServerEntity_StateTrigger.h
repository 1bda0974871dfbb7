#pragma once
// A trigger that looks once at the first local player's profile (classification 0x8029): at its first
// update while active it marks itself fired and fires its trigger block when the profile matches:
// every bit of the levels-complete mask set in the profile's completed levels and none of the
// levels-incomplete mask, the last completed level the one named (999: any), and likewise for the
// tutorials. It never looks again, whatever the profile does later; as the fired mark travels with
// the record, a trigger restored from a save that had looked does not look again either.
//
// Its record is a stream record over the level's chunk buffer: a version word (0 written; not looked
// at), the engine trigger's stream part, the fired word (fired only when exactly 1), then the five
// masks and level words.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_StateTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 0x8029;
	static constexpr u32 kuVersion = 0;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuAnyLevel = 999;

	// Not fired, every mask 0, any last level; filed in the registry under the GUID.
	explicit Vand_ServerEntity_StateTrigger(u32 uGuid);
	~Vand_ServerEntity_StateTrigger() override;
	Vand_ServerEntity_StateTrigger(const Vand_ServerEntity_StateTrigger&) = delete;
	Vand_ServerEntity_StateTrigger& operator=(const Vand_ServerEntity_StateTrigger&) = delete;

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor and the
	// factory refuses it.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// The one look at local player 0's profile; false ever after.
	bool IsTriggered() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	bool m_bFired = false;
	u32 m_uLevelsComplete = 0;
	u32 m_uLevelsIncomplete = 0;
	u32 m_uLastLevel = kuAnyLevel;
	u32 m_uTutorialsComplete = 0;
	u32 m_uTutorialsIncomplete = 0;

	static Kelvo_Hashed_List<Vand_ServerEntity_StateTrigger> s_xList;
};
