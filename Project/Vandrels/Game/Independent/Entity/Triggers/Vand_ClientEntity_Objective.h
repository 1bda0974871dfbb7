#pragma once
// The client half of one of the level's objectives (classification 0x8022): its number, its text id
// and its state, which the HUD shows. The objective starts incomplete and settles once: 0x801B while
// it is active makes it complete, 0x801C failed; afterwards, and while it is inactive, nothing changes
// it. It answers no other message (activation included) and tests nothing; its blocks are sent from
// the client.
//
// It reads the server twin's record: a version word, the client trigger's stream part, the number and,
// from version 1, the text id. The state is not part of the record.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Trigger.h"

class Kelvo_Entity_ChunkData;

class Vand_ClientEntity_Objective : public Kelvo_ClientEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 0x8022;
	static constexpr u32 kuHashSize = 4;

	enum STATE : u32
	{
		INCOMPLETE = 0,
		COMPLETE = 1,
		FAILED = 2
	};

	// Number -1, text 0, incomplete; filed in the registry under the GUID.
	explicit Vand_ClientEntity_Objective(u32 uGuid);
	~Vand_ClientEntity_Objective() override;
	Vand_ClientEntity_Objective(const Vand_ClientEntity_Objective&) = delete;
	Vand_ClientEntity_Objective& operator=(const Vand_ClientEntity_Objective&) = delete;

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor.
	static Kelvo_Entity_Client* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	// 0x801B and 0x801C settle an active, incomplete objective (true); anything else: false.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsTriggered() override { return false; }
	bool SendMessagesOnClient() override { return true; }

	STATE GetState() const { return m_eState; }
	u32 GetTextID() const { return m_uTextID; }

	s32 m_iObjectiveNumber = -1;
	STATE m_eState = INCOMPLETE;
	u32 m_uTextID = 0;

	static Kelvo_Hashed_List<Vand_ClientEntity_Objective> s_xList;
};
