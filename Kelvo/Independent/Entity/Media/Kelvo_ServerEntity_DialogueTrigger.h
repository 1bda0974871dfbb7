#pragma once
// The dialogue trigger (classification 62): an activatable that, triggered, asks every client to play
// a dialogue event with its speakers (message 128: the event's hash, the mapping count, the static
// message block and the mappings). When the dialogue system reports the event it started as finished
// (message 124), it fires the blocks of its own event 12. No client twin, no frame update.
//
// Its data, after the activatable head: the version (1 written), the event's name hash, the mapping
// count n, n mappings (character hash, speaker GUID), from version 1 the message block (0xFFFF: none)
// and two bytes of padding. Its saves are the same bytes in stream form.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_Dialogue_Event;
struct Kelvo_Dialogue_CharacterMappingList;
class Kelvo_Entity_ChunkData;

class Kelvo_ServerEntity_DialogueTrigger : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 62;
	static constexpr s32 kiVersion = 1;
	static constexpr u16 MSG_EVENT_FINISHED = 124;
	static constexpr int EVENT_DIALOGUE_FINISHED = 12;
	static constexpr u32 kuMappingSize = 8;

	// The activatable head and the part read from the chunk buffer; the event looked up by hash.
	Kelvo_ServerEntity_DialogueTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ServerEntity_DialogueTrigger() override;
	static Kelvo_ServerEntity_DialogueTrigger* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 124 fires the event-12 blocks; others go to the activatable.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Sends message 128 to every client.
	void OnTrigger() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	u32 GetNumberOfMappings() const;

	u32 m_uEventHash = 0;
	Kelvo_Dialogue_Event* m_pxEvent = nullptr;				   // not owned; null when no event has the hash
	Kelvo_Dialogue_CharacterMappingList* m_pxMappings = nullptr; // owned, always made
	u16 m_usMessageBlock = NO_MESSAGE_BLOCK;
};
