#pragma once
// The static-message handler: the level's two sets of message blocks and the queue of delayed
// messages. Firing a block (SendMessages) sends each of its messages that passes the probability and
// the game's filter: at once through the message layer (a server entity reacts before the call
// returns) or, with a delay, through the queue of at most 100 entries, counted down by game time each
// frame (Update). A full queue sends the earliest-due message at once instead of dropping one.
//
// A block is named by a 16-bit global ID: 0 to 29999 the entity set's blocks, 30000 to 59999 the
// cutscene set's; 0xFFFF and the IDs above name none. IDs and indices that name nothing send nothing.
//
// The queue holds the waiting entries at its front and, while Update sends the due ones, those at its
// back, so that receivers may queue further messages during the sends.
#include "Kelvo/Independent/Entity/Kelvo_StaticMessageSet.h"

enum Kelvo_StaticMessageSetIndex : s32
{
	KELVO_STATICMESSAGE_ENTITYSET = 0,
	KELVO_STATICMESSAGE_CUTSCENESET = 1,
	KELVO_STATICMESSAGE_NUMSETS = 2,
};

class Kelvo_StaticMessage_Handler
{
public:
	static constexpr u32 MAX_DELAYED_MESSAGES = 100;
	static constexpr u16 NO_BLOCK = 0xFFFF;
	static constexpr u32 BLOCKS_PER_SET = 30000;

	// Fires a block from uFromGuid (999: no sender).
	void SendMessages(int iBlockID, unsigned int uFromGuid, float fExtraDelay);
	// Puts a message of a block on the delay queue with its delay plus fExtraDelay.
	void QueueMessage(int iBlockID, int iMessageIndex, const Kelvo_StaticMessage* pxMessage, unsigned int uFromGuid,
					  float fExtraDelay);
	// Sends one message at once; nothing when the message pool is used up.
	void SendMessage(const Kelvo_StaticMessage* pxMessage, unsigned int uFromGuid);
	// Counts the delays down by the frame's game time and sends the due messages, most overdue first.
	void Update();
	// Due messages in sending order: smaller remaining delay first, then lower message index.
	static int DelayedMessageSort(const void* pA, const void* pB);
	// Frees a block's messages; the block keeps its place.
	void DeleteMessageBlock(unsigned short usBlockID);
	// 0 for a block ID that names no block.
	int GetNumberOfMessagesInBlock(int iBlockID) const;
	// The message, or null for an ID outside both sets; callers check the index against the count.
	Kelvo_StaticMessage* GetMessagePointer(int iBlockID, int iMessageIndex) const;

	// Drops every pending delayed message.
	void ResetDelayedMessages();
	// Both sets emptied, no pending message.
	void Shutdown();

	// The set and local index a global block ID names; false for none (0xFFFF, above both sets).
	bool ResolveBlock(int iBlockID, Kelvo_StaticMessageSetIndex& reSet, u32& ruLocalIndex) const;
	// The message of an entry or a block and index, or null when they name none.
	Kelvo_StaticMessage* FindMessage(int iBlockID, int iMessageIndex) const;

	Kelvo_StaticMessageSet m_xMessageSet[KELVO_STATICMESSAGE_NUMSETS];
	s32 m_iNumDelayedMessages = 0;
	s32 m_iNumDelayedMessagesBeingSent = 0;
	Kelvo_DelayedStaticMessage m_xDelayedMessages[MAX_DELAYED_MESSAGES] = {};

private:
	// Counts every waiting entry down; moves the due ones to the back of the array.
	void CountDown(f32 fGameTime);
	void SendDueMessages();
	// The queue full: the new entry replaces the earliest-due waiting one that is due before it (which
	// is sent now), or is itself sent now.
	void QueueWhenFull(const Kelvo_DelayedStaticMessage& rxEntry, const Kelvo_StaticMessage* pxMessage);
	void SendEntry(const Kelvo_DelayedStaticMessage& rxEntry);
};
