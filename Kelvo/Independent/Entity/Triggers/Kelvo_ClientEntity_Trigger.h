#pragma once
// The client counterpart of the trigger: the five blocks and the per-frame test of the server's
// trigger, on the client updateable list. Its operations fire their blocks (from the client entity)
// only when SendMessagesOnClient says so; activation still resets the condition and message 2 still
// destroys it.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Activatable.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_ClientEntity_Trigger : public Kelvo_ClientEntity_Activatable
{
public:
	typedef Kelvo_ServerEntity_Trigger::BLOCK BLOCK;

	// Every block 0xFFFF; on the client updateable list.
	explicit Kelvo_ClientEntity_Trigger(u32 uGuid);
	// The activatable head, then the version-4 trigger part: version skipped, five blocks, padding.
	Kelvo_ClientEntity_Trigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ClientEntity_Trigger() override;

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void Update() override;
	virtual bool IsTriggered() = 0;
	virtual bool IsUnTriggered() { return false; }
	virtual void Reset() {}
	virtual bool SendMessagesOnClient() { return false; }

	void OnActivation() override;
	void OnDeactivation() override { FireBlock(Kelvo_ServerEntity_Trigger::BLOCK_DEACTIVATION); }
	void OnTrigger() override { FireBlock(Kelvo_ServerEntity_Trigger::BLOCK_TRIGGER); }
	void OnUnTrigger() override { FireBlock(Kelvo_ServerEntity_Trigger::BLOCK_UNTRIGGER); }
	void OnDestruction() override;

	u16 MessageBlock[Kelvo_ServerEntity_Trigger::NUM_BLOCKS];

private:
	void FireBlock(u32 uBlock);
};
