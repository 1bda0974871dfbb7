/*
 * Joins an activatable's state changes and a per-frame condition to five message block IDs.
 * Derived classes supply the condition; Update runs the shared frame test, which calls back into
 * the handlers that fire the blocks. The same IDs are stored in two forms, a big-endian chunk
 * buffer and a chunk stream, each following the activatable's own part, so the base call comes
 * first in each reader and writer.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"

Kelvo_ServerEntity_Trigger::Kelvo_ServerEntity_Trigger(u32 uGuid) : Kelvo_ServerEntity_Activatable(uGuid)
{
	ClearBlocks(MessageBlock);
	SetNeverUpdateClient();
}

Kelvo_ServerEntity_Trigger::Kelvo_ServerEntity_Trigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor)
{
	// Must come before the read: older records fill four blocks or none, and the rest have to hold
	// NO_BLOCK, as the array has no initial value of its own.
	ClearBlocks(MessageBlock);
	ReadTriggerPart(rxCursor);
	SetNeverUpdateClient();
}

void Kelvo_ServerEntity_Trigger::ClearBlocks(u16* pusBlocks)
{
	for (u32 i = 0; i < NUM_BLOCKS; ++i)
		pusBlocks[i] = Kelvo_StaticMessage_Handler::NO_BLOCK;
}

void Kelvo_ServerEntity_Trigger::ReadTriggerPart(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	if (iVersion >= 3)
	{
		for (u16& rusBlock : MessageBlock)
			rusBlock = rxCursor.ReadU16();
		if (iVersion >= 4)
			rxCursor.Skip(2);
	}
	else if (iVersion >= 1)
	{
		// BLOCK_UNTRIGGER is 4 and serves as the count here: the blocks before it are those that
		// versions 1 and 2 store.
		for (u32 i = 0; i < BLOCK_UNTRIGGER; ++i)
			MessageBlock[i] = rxCursor.ReadU16();
		if (iVersion == 1)
			SetActive(rxCursor.ReadU32() != 0);
	}
}

// At most one of the two fires in a frame; a condition that stays true fires every frame.
void Kelvo_ServerEntity_Trigger::Update() { RunPerFrameTest(*this); }

void Kelvo_ServerEntity_Trigger::OnActivation()
{
	Kelvo_ServerEntity_Activatable::OnActivation();
	FireBlock(MessageBlock[BLOCK_ACTIVATION]);
	// The condition is reset after the activation block has been fired, so a derived class starts
	// its test afresh on each activation.
	Reset();
}

void Kelvo_ServerEntity_Trigger::OnDeactivation()
{
	Kelvo_ServerEntity_Activatable::OnDeactivation();
	FireBlock(MessageBlock[BLOCK_DEACTIVATION]);
}

void Kelvo_ServerEntity_Trigger::OnDestruction()
{
	// Here the block fires before the activatable's own handling, the reverse of activation and
	// deactivation.
	FireBlock(MessageBlock[BLOCK_DESTRUCTION]);
	Kelvo_ServerEntity_Activatable::OnDestruction();
}

u32 Kelvo_ServerEntity_Trigger::GetChunkBufferSize() { return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() + kuPartSize; }

void Kelvo_ServerEntity_Trigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	Kelvo_Endian::Store<s32>(rpcCursor, kiVersion);
	rpcCursor += 4;
	for (u16 usBlock : MessageBlock)
	{
		Kelvo_Endian::Store<u16>(rpcCursor, usBlock);
		rpcCursor += 2;
	}
	// Two bytes of padding bring the part to 4 + 10 + 2 = 16, the kuPartSize that
	// GetChunkBufferSize adds; a derived class writes on from there.
	Kelvo_Endian::Store<u16>(rpcCursor, 0);
	rpcCursor += 2;
}

// The padding is counted from the start of the chunk, so that the reader of a chunk buffer, which
// counts from the start of the entity's data 24 bytes later, finds it alike.
void Kelvo_ServerEntity_Trigger::WriteBlocksToChunkStream(Kelvo_Chunk_Stream& rxStream, const u16* pusBlocks)
{
	rxStream << kiVersion;
	for (u32 i = 0; i < NUM_BLOCKS; ++i)
		rxStream << pusBlocks[i];
	// Pads to the next multiple of 4: at a size of 38 this gives 2, at 40 it gives 0.
	rxStream.WritePadding(u32(4 - rxStream.GetChunkSize()) & 3, 0);
}

void Kelvo_ServerEntity_Trigger::ReadBlocksFromChunkStream(Kelvo_Chunk_Stream& rxStream, u16* pusBlocks)
{
	s32 iVersion = 0;
	// Read to move past it; the layout does not depend on its value, and five blocks are taken
	// whatever it says.
	rxStream >> iVersion;
	for (u32 i = 0; i < NUM_BLOCKS; ++i)
		rxStream >> pusBlocks[i];
	rxStream.SkipPadding(u32(4 - rxStream.GetChunkSize()) & 3);
}

void Kelvo_ServerEntity_Trigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Activatable::WriteToChunkStream(rxStream);
	WriteBlocksToChunkStream(rxStream, MessageBlock);
}

void Kelvo_ServerEntity_Trigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_Activatable::ReadFromChunkStream(rxStream);
	ReadBlocksFromChunkStream(rxStream, MessageBlock);
}
