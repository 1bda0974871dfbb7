#pragma once
// The server half of one of the level's objectives (classification 0x8022): its number and the id of
// its text. It never updates and tests nothing; the designer's messages 0x801B (complete) and 0x801C
// (failed), and activation and deactivation (3 and 4), go on unchanged to the client twin, which keeps
// the objective's state. Other messages are the activatable's.
//
// Its record is a stream record over the level's chunk buffer: a version word (1 written), the engine
// trigger's stream part, the objective's number and, from version 1, its text id.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_Objective : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 0x8022;
	static constexpr u32 kuVersion = 1;
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 MSG_COMPLETE = 0x801B;
	static constexpr u16 MSG_FAILED = 0x801C;

	// Number -1, text 0; filed in the registry under the GUID.
	explicit Vand_ServerEntity_Objective(u32 uGuid);
	~Vand_ServerEntity_Objective() override;
	Vand_ServerEntity_Objective(const Vand_ServerEntity_Objective&) = delete;
	Vand_ServerEntity_Objective& operator=(const Vand_ServerEntity_Objective&) = delete;

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor and the
	// factory refuses it.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 3, 4, 0x801B and 0x801C to the client twin (true); others to the activatable.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsTriggered() override { return false; }
	bool IsFilledFromChunkBuffer() const override { return false; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	s32 m_iObjectiveNumber = -1;
	u32 m_uTextID = 0;

	static Kelvo_Hashed_List<Vand_ServerEntity_Objective> s_xList;
};
