#pragma once
// An activatable that tests a condition every frame while active and fires static message blocks:
// [0] on activation (which then resets the condition), [1] on deactivation, [2] on trigger, [3] on
// destruction, [4] on untrigger; 0xFFFF fires nothing. Each frame a true IsTriggered fires OnTrigger,
// else a true IsUnTriggered fires OnUnTrigger.
//
// Its part of the chunk data follows the activatable head, big-endian: a version (1 to 4; 4
// written); from version 3 the five block IDs, from version 4 two bytes of padding; versions 1 and 2
// hold four block IDs (no untrigger block) and version 1 then the active word (its data has no
// activatable head). The save stream holds version 4, the five blocks and padding to a multiple of 4.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_ServerEntity_Trigger : public Kelvo_ServerEntity_Activatable
{
public:
	enum BLOCK : u32
	{
		BLOCK_ACTIVATION = 0,
		BLOCK_DEACTIVATION = 1,
		BLOCK_TRIGGER = 2,
		BLOCK_DESTRUCTION = 3,
		BLOCK_UNTRIGGER = 4,
		NUM_BLOCKS = 5
	};
	static constexpr s32 kiVersion = 4;
	// The trigger's bytes beside the activatable's: the version, five blocks and padding.
	static constexpr u32 kuPartSize = 16;

	// Every block 0xFFFF.
	explicit Kelvo_ServerEntity_Trigger(u32 uGuid);
	// The activatable head and the trigger part read from the chunk buffer.
	Kelvo_ServerEntity_Trigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	void Update() override;
	virtual bool IsTriggered() = 0;
	virtual bool IsUnTriggered() { return false; }
	virtual void Reset() {}

	void OnActivation() override;
	void OnDeactivation() override;
	void OnTrigger() override { FireBlock(MessageBlock[BLOCK_TRIGGER]); }
	void OnDestruction() override;
	void OnUnTrigger() override { FireBlock(MessageBlock[BLOCK_UNTRIGGER]); }

	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Reads the five blocks of the stream form and its padding (the client trigger's too).
	static void ReadBlocksFromChunkStream(Kelvo_Chunk_Stream& rxStream, u16* pusBlocks);
	// Every block of the five none.
	static void ClearBlocks(u16* pusBlocks);
	// The per-frame test of a trigger on either side: nothing while it is marked destroyed or
	// inactive; otherwise the trigger, or else the untrigger, at most one a frame.
	template <class Trigger> static void RunPerFrameTest(Trigger& rxTrigger)
	{
		if (rxTrigger.IsReadyToBeDestroyed() || !rxTrigger.IsActive())
			return;
		if (rxTrigger.IsTriggered())
			rxTrigger.OnTrigger();
		else if (rxTrigger.IsUnTriggered())
			rxTrigger.OnUnTrigger();
	}
	static void WriteBlocksToChunkStream(Kelvo_Chunk_Stream& rxStream, const u16* pusBlocks);

	u16 MessageBlock[NUM_BLOCKS];

private:
	void ReadTriggerPart(Kelvo_BE_Cursor& rxCursor);
};
