#pragma once
// A server entity that can be switched on and off: messages 3 and 4 activate and deactivate it, 5
// and 10 trigger and untrigger it while it is active, 2 destroys it. An inactive one is off the
// updateable list, so it costs nothing per frame. It sends no client updates.
//
// Its chunk data begins with the activatable head, big-endian: a version (1 to 3; 3 written); from
// version 3 the server entity's common head; from version 2 the active word (non-zero: active). A
// version of 1 marks data that has no head: the word is left for the derived class (the trigger's
// version 1) and the active flag is not read. The save stream holds version 3, the common head's
// stream form and the active word; restoring it calls OnActivation or OnDeactivation when the state
// changes.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_ServerEntity_Activatable : public Kelvo_Entity_Server
{
public:
	static constexpr u16 MSG_DESTROY = 2;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_TRIGGER = 5;
	static constexpr u16 MSG_UNTRIGGER = 10;
	static constexpr s32 kiHeadVersion = 3;
	// The activatable's bytes beside the common head: the version and the active word.
	static constexpr u32 kuHeadSize = 8;

	// Active, updating, sending no client updates.
	explicit Kelvo_ServerEntity_Activatable(u32 uGuid);
	// The activatable head read from the chunk buffer, which moves past it.
	Kelvo_ServerEntity_Activatable(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	// The head again, into this entity; the updateable list follows the flag read.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// Reads an activatable head for another reader: the common head into the entity, or skipped
	// without one. Version 1 leaves the cursor where it was and the flag unwritten.
	static void ParseChunkBuffer(Kelvo_BE_Cursor& rxCursor, bool* pbActive, Kelvo_Entity_Server* pxEntity);

	// Messages for an entity marked destroyed are swallowed (true); 2, 3, 4, 5 and 10 are handled,
	// others answer false.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	virtual void OnActivation();
	virtual void OnDeactivation();
	virtual void OnTrigger() {}
	virtual void OnUnTrigger() {}
	virtual void OnDestruction();

	bool IsActive() const { return m_bActive; }

protected:
	void SetActive(bool bActive)
	{
		m_bActive = bActive;
		SetNeverUpdates(!bActive);
	}
	// Fires a static message block from this entity (none for 0xFFFF).
	void FireBlock(u16 usBlock) const;

	bool m_bActive = true;
};
