/*
 * Gives client-side triggers their message blocks and leaves the per-frame test to the server
 * trigger's shared RunPerFrameTest. Both constructors join the updateable list and the destructor
 * leaves it; the operations send their blocks through FireBlock.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_Trigger.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"

Kelvo_ClientEntity_Trigger::Kelvo_ClientEntity_Trigger(u32 uGuid) : Kelvo_ClientEntity_Activatable(uGuid)
{
	Kelvo_ServerEntity_Trigger::ClearBlocks(MessageBlock);
	AddToUpdateableList();
}

Kelvo_ClientEntity_Trigger::Kelvo_ClientEntity_Trigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ClientEntity_Activatable(uGuid, rxCursor)
{
	rxCursor.Skip(4);
	for (u16& rusBlock : MessageBlock)
		rusBlock = rxCursor.ReadU16();
	// Five two-byte blocks take 10 bytes; skipping 2 more ends the part on a multiple of four, 16
	// bytes after its start.
	rxCursor.Skip(2);
	AddToUpdateableList();
}

Kelvo_ClientEntity_Trigger::~Kelvo_ClientEntity_Trigger() { RemoveFromUpdateableList(); }

void Kelvo_ClientEntity_Trigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ClientEntity_Activatable::ReadFromChunkStream(rxStream);
	Kelvo_ServerEntity_Trigger::ReadBlocksFromChunkStream(rxStream, MessageBlock);
}

void Kelvo_ClientEntity_Trigger::Update() { Kelvo_ServerEntity_Trigger::RunPerFrameTest(*this); }

void Kelvo_ClientEntity_Trigger::FireBlock(u32 uBlock)
{
	if (SendMessagesOnClient() && MessageBlock[uBlock] != Kelvo_StaticMessage_Handler::NO_BLOCK)
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(MessageBlock[uBlock], GetGuid(), 0.0f);
}

void Kelvo_ClientEntity_Trigger::OnActivation()
{
	FireBlock(Kelvo_ServerEntity_Trigger::BLOCK_ACTIVATION);
	Reset();
}

void Kelvo_ClientEntity_Trigger::OnDestruction()
{
	// The block is sent before the base class carries out the destruction.
	FireBlock(Kelvo_ServerEntity_Trigger::BLOCK_DESTRUCTION);
	Kelvo_ClientEntity_Activatable::OnDestruction();
}
