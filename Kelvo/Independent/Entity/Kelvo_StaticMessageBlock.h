#pragma once
// A block of static messages held outside the handler: a dialogue line's own messages, sent when the
// line is spoken. Message 73 stands for a message of a handler block (its payload's first word is the
// index), and the destination 12 for the GUID the dialogue system gives.
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage.h"

class Kelvo_StaticMessage_Handler;

class Kelvo_StaticMessageBlock
{
public:
	static constexpr u16 MSG_HANDLER_BLOCK_MESSAGE = 73;
	static constexpr u32 DESTINATION_DIALOGUE_GUID = 12;

	Kelvo_StaticMessageBlock() = default;
	~Kelvo_StaticMessageBlock() { Release(); }
	Kelvo_StaticMessageBlock(const Kelvo_StaticMessageBlock&) = delete;
	Kelvo_StaticMessageBlock& operator=(const Kelvo_StaticMessageBlock&) = delete;

	// The stream block: a word that carries nothing, the format version, the flags (bit 0: 4 skipped
	// bytes per message), the message count, then the messages. False, with the block empty, when the
	// stream does not hold them.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Sends the line's messages at once from 999, no delay applied.
	void SendMessagesForDialogueSystem(unsigned int uGuid, unsigned short usBlockID,
									   Kelvo_StaticMessage_Handler* pxHandler) const;

	u32 m_uNumMessages = 0;
	Kelvo_StaticMessage* m_pxMessages = nullptr;

private:
	void Release();
	// The message to send for one of the block's, after the indirection of 73; null when none.
	const Kelvo_StaticMessage* Resolve(const Kelvo_StaticMessage& rxMessage, unsigned short usBlockID,
									   const Kelvo_StaticMessage_Handler* pxHandler) const;
};
