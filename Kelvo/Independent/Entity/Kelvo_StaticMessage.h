#pragma once
// One designer message of a static message block: the message ID, the destination (an entity GUID or
// one of the message layer's destinations 0 to 11; in a dialogue line's block 12 stands for the GUID
// the dialogue system gives), a payload of its own, a delay before it is sent (above 0 it waits in the
// delay queue), a probability that it is sent each time its block fires (exactly 1.0: always) and
// flags that the game's filter reads (bit 16: held back with one local player, bit 17: with two).
//
// The message is read from level data through ReadFromChunkStream in one of two layouts: the SMSG
// chunk's, whose fields depend on its format version, or a dialogue line's stream block.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;

class Kelvo_StaticMessage
{
public:
	static constexpr u32 FLAG_ONE_PLAYER_HELD_BACK = 0x10000;
	static constexpr u32 FLAG_TWO_PLAYERS_HELD_BACK = 0x20000;

	// The fields a layout holds, in their order after the ID and destination.
	struct Layout
	{
		bool m_bDataSize;
		bool m_bDelay;
		bool m_bProbability;
		bool m_bFlags;
		bool m_bExtraWord; // 4 bytes that carry nothing
		// The SMSG chunk of a format version; bExtraWords: its flags' bit 0.
		static Layout ForChunk(u32 uFormatVersion, bool bExtraWords);
		// A dialogue line's stream block.
		static Layout ForStreamBlock(u32 uFormatVersion, bool bExtraWords);
	};

	Kelvo_StaticMessage() = default;
	~Kelvo_StaticMessage() { DeallocateMessageData(); }
	Kelvo_StaticMessage(const Kelvo_StaticMessage&) = delete;
	Kelvo_StaticMessage& operator=(const Kelvo_StaticMessage&) = delete;

	// Frees the payload; no payload and size 0 afterwards.
	void DeallocateMessageData();
	// Reads the message in the layout; the fields a layout lacks keep their defaults. False when the
	// stream ends inside it (its payload included), which leaves no payload.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, const Layout& rxLayout);

	u16 m_usMsgID = 0;
	u16 m_usDataSize = 0;
	u32 m_uSendTo = 0;
	u8* m_pData = nullptr; // its size rounded up to 4 bytes, charged to the static-message resource
	f32 m_fDelay = 0.0f;
	f32 m_fProbability = 1.0f;
	u32 m_uFlags = 0;
};

// One message waiting in the delay queue.
struct Kelvo_DelayedStaticMessage
{
	u16 m_usBlockID;	   // global block ID
	u16 m_usMessageIndex; // within its block
	f32 m_fDelay;		   // seconds still to wait
	u32 m_uFromGuid;
};
