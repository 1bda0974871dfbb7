#pragma once
// One set of static message blocks (the level's entity set or the cutscene set): per block its array
// of messages (null for an empty block) and its message count (at most 255).
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage.h"

class Kelvo_StaticMessageSet
{
public:
	Kelvo_StaticMessageSet() = default;
	~Kelvo_StaticMessageSet() { Shutdown(); }
	Kelvo_StaticMessageSet(const Kelvo_StaticMessageSet&) = delete;
	Kelvo_StaticMessageSet& operator=(const Kelvo_StaticMessageSet&) = delete;

	// The block count and the two per-block arrays (none for 0), every block empty.
	void SetupStorageSpace(u16 usCount);
	// Frees every message with its payload, every block and both arrays; no blocks afterwards.
	void Shutdown();
	// Takes the other set's blocks, freeing its own first; the other set is left empty.
	void TakeFrom(Kelvo_StaticMessageSet& rxOther);

	// Frees one block's messages; the block keeps its place, empty.
	void DeleteBlock(u16 usLocalIndex);
	// The messages of a block, new and default, and its count.
	void AllocateBlock(u16 usLocalIndex, u8 ucCount);

	u16 m_usNumberOfMessageBlocks = 0;
	Kelvo_StaticMessage** m_ppxMessagesInBlock = nullptr;
	u8* m_pucNumberOfMessagesInBlock = nullptr;
};
