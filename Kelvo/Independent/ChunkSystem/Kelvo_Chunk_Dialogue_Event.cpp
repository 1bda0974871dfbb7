/*
 * Loads a dialogue event in two steps: the whole body is parsed into a temporary record, and only
 * then is the event made and filled, so that a malformed chunk leaves the store as it was. Between
 * the two, the items' hashes are looked up among the stored lines and events, which must therefore
 * be loaded before the event that lists them. Messages are made during parsing and handed to the
 * event at the end.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_Event.h"

#include <memory>
#include <new>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrimeSearch.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Dialogue_Event, KELVO_CHUNK_DIALOGUE_EVENT);

namespace
{
constexpr s32 kiLastVersion = 4;
// The least bytes of a message (identifier, empty name, block header) and of an item by version.
constexpr u32 kuLeastMessageBytes = 4 + 4 + 16;
// The 13 bytes are hash, type and delay at 4 each and one weight byte. Versions 1 and 2 each add a
// message value and version 3 a string, counted as 4 bytes at least, so version 3 gives 25.
u32 LeastItemBytes(s32 iVersion) { return 13 + (iVersion >= 1 ? 4 : 0) + (iVersion >= 2 ? 4 : 0) + (iVersion >= 3 ? 4 : 0); }

struct Item
{
	u32 m_uHash;
	s32 m_iType;
	f32 m_fDelay;
	u8 m_ucWeight;
	u32 m_uStartMessage, m_uEndMessage;
};

// The chunk as read, before anything is made.
struct EventRecord
{
	char m_acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	s32 m_iPlaybackType;
	f32 m_fReplayDelay;
	u8 m_ucProbability;
	s8 m_cPriority;
	bool m_bGlobal;
	// Owned here until Fill releases them to the event, so a refusal during parsing frees them
	// with the record.
	std::vector<std::unique_ptr<Kelvo_Dialogue_Message>> m_axMessages;
	u32 m_uInitialMessage = 0, m_uFinalMessage = 0;
	std::vector<Item> m_axItems;
};

// A message block is read by its own reader over the rest of the body; the cursor then moves past it.
bool ReadMessage(Kelvo_SoundChunk_Cursor& x, Kelvo_Dialogue_Message& rxMessage)
{
	rxMessage.m_uHashID = x.ReadU32();
	x.SkipString();
	if (!x.Ok())
		return false;
	// The block's length is not known beforehand: its reader is given all that remains, and the
	// stream's position afterwards tells how much it took.
	Kelvo_Chunk_Memory_Stream xStream(static_cast<const void*>(x.Cursor().Position()), u32(x.Remaining()));
	if (!rxMessage.m_xMessageBlock.ReadFromChunkStream(xStream))
		return false;
	x.Skip(xStream.GetPosition());
	return x.Ok();
}

bool ReadRecord(Kelvo_SoundChunk_Cursor& x, s32 iVersion, EventRecord& r)
{
	x.ReadName(r.m_acName);
	r.m_iPlaybackType = x.ReadS32();
	r.m_fReplayDelay = x.ReadF32();
	r.m_ucProbability = x.ReadU8();
	r.m_cPriority = s8(x.ReadU8());
	r.m_bGlobal = x.ReadBool();
	if (iVersion >= 1)
	{
		const u32 uMessages = x.ReadU32();
		// Tested before any message is made. At 24 bytes or more each, 100 bytes left allow 4
		// messages and not 5; the 64-bit product cannot wrap.
		if (x.Ok() && u64(uMessages) * kuLeastMessageBytes > x.Remaining())
			return x.Refuse("its %u messages run past the body", uMessages);
		for (u32 i = 0; i < uMessages && x.Ok(); ++i)
		{
			r.m_axMessages.emplace_back(new (std::nothrow) Kelvo_Dialogue_Message);
			if (!r.m_axMessages.back() || !ReadMessage(x, *r.m_axMessages.back()))
				return x.Refuse("its message %u is cut short or malformed", i);
		}
		r.m_uInitialMessage = x.ReadU32();
	}
	if (iVersion >= 4)
		r.m_uFinalMessage = x.ReadU32();
	const u32 uItems = x.ReadU32();
	if (x.Ok() && u64(uItems) * LeastItemBytes(iVersion) > x.Remaining())
		return x.Refuse("its %u items run past the body", uItems);
	for (u32 i = 0; i < uItems && x.Ok(); ++i)
	{
		Item xItem{};
		xItem.m_uHash = x.ReadU32();
		xItem.m_iType = x.ReadS32();
		xItem.m_fDelay = x.ReadF32();
		xItem.m_ucWeight = x.ReadU8();
		// Fields that an older version lacks become 0 and take no bytes from the body.
		xItem.m_uStartMessage = iVersion >= 1 ? x.ReadU32() : 0;
		xItem.m_uEndMessage = iVersion >= 2 ? x.ReadU32() : 0;
		if (iVersion >= 3)
			x.SkipString();
		r.m_axItems.push_back(xItem);
	}
	x.SkipString();
	return x.Ok() || x.Refuse("its body is cut short");
}

void Fill(Kelvo_Dialogue_Event& e, EventRecord& r)
{
	e.m_ePlaybackType = KELVO_DIALOGUE_PLAYBACK_TYPE(r.m_iPlaybackType);
	e.m_fReplayDelayTime = r.m_fReplayDelay;
	e.m_ucPlayProbability = r.m_ucProbability;
	e.m_cPriority = r.m_cPriority;
	e.m_bGlobalEvent = r.m_bGlobal;
	e.m_uInitialMessage = r.m_uInitialMessage;
	e.m_uFinalMessage = r.m_uFinalMessage;
	// The message store must already have been allocated with the record's message count. release
	// gives up ownership, so the record does not free the messages again.
	for (u32 i = 0; i < e.m_xMessageStore.m_uArraySize; ++i)
		e.m_xMessageStore[i] = r.m_axMessages[i].release();
}

// The items found among the records already stored (a line for type 0, an event for any other), in file
// order; the others are dropped and the following ones move up.
std::vector<std::pair<Kelvo_Dialogue_Playable*, const Item*>> ResolveItems(const EventRecord& r)
{
	const Kelvo_Dialogue_Handler& rxStore = Kelvo_Dialogue_Storage::s_xHandler;
	std::vector<std::pair<Kelvo_Dialogue_Playable*, const Item*>> axKept;
	for (const Item& xItem : r.m_axItems)
	{
		Kelvo_Dialogue_Playable* pxItem = xItem.m_iType == KELVO_DIALOGUE_PLAYABLE_LINE
											  ? static_cast<Kelvo_Dialogue_Playable*>(rxStore.FindLine(xItem.m_uHash))
											  : rxStore.FindEvent(xItem.m_uHash);
		// The pair points into the record's own item list, so the record must outlive the result
		// and the list must not change meanwhile.
		if (pxItem)
			axKept.push_back({pxItem, &xItem});
	}
	return axKept;
}

void FillItems(Kelvo_Dialogue_Event& e, const std::vector<std::pair<Kelvo_Dialogue_Playable*, const Item*>>& axKept)
{
	// The five lists run in parallel and need room for axKept.size() entries. If the second of
	// three items was not found, the first and third land in slots 0 and 1.
	for (u32 i = 0; i < axKept.size(); ++i)
	{
		const Item& xItem = *axKept[i].second;
		e.m_xPlayableList[i] = axKept[i].first;
		e.m_xDelayList[i] = xItem.m_fDelay;
		e.m_xWeightsList[i] = xItem.m_ucWeight;
		e.m_xStartMessageList[i] = xItem.m_uStartMessage;
		e.m_xEndMessageList[i] = xItem.m_uEndMessage;
	}
}
} // namespace

bool Kelvo_Chunk_Dialogue_Event::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "DLEV");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > kiLastVersion)
		return x.Refuse("version %d is not read", iVersion);
	EventRecord r;
	if (!ReadRecord(x, iVersion, r))
		return false;
	Kelvo_Dialogue_Handler& rxStore = Kelvo_Dialogue_Storage::s_xHandler;
	if (rxStore.FindEvent(Kelvo_GetHashID(r.m_acName)))
		return x.Refuse("an event named \"%s\" is loaded already", r.m_acName);
	// Resolved before the event is made, so an item that names this very event is not found and is
	// dropped.
	const auto axKept = ResolveItems(r);
	Kelvo_Dialogue_Event* pxEvent = new (std::nothrow) Kelvo_Dialogue_Event(r.m_acName);
	// No call here adds the event to the store; the lookup confirms that constructing it did. The
	// allocations follow in the same chain, so the first failure skips the rest.
	bool bMade = pxEvent && rxStore.FindEvent(pxEvent->m_uHashID) == pxEvent &&
				 pxEvent->m_xMessageStore.Allocate(u32(r.m_axMessages.size())) &&
				 pxEvent->AllocateItems(u32(axKept.size()));
	if (bMade)
	{
		Fill(*pxEvent, r);
		FillItems(*pxEvent, axKept);
		// The search is sized by the items kept, not those in the file, and is left out when none
		// were kept.
		if (pxEvent->m_ePlaybackType == KELVO_DPT_CDPLAYERRANDOM && pxEvent->GetNumItems() > 0)
			bMade = (pxEvent->m_pxPrimeSearch = new (std::nothrow) Kelvo_PrimeSearch(int(pxEvent->GetNumItems()))) != nullptr;
	}
	if (!bMade)
	{
		// Deleting null does nothing when the event itself could not be made. Messages not yet
		// handed over are freed with the record.
		delete pxEvent;
		return x.Refuse("no memory for the event \"%s\"", r.m_acName);
	}
	return true;
}
