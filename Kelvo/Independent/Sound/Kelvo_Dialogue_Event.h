#pragma once
// A dialogue event: a list of lines and further events with the rule that picks which of them plays
// next, per item a delay, a weight and the messages sent when it starts and ends, and the event's own
// designer messages, play probability and priority. Made with its name, it files itself in the
// dialogue store and leaves it when destroyed; it owns its messages but not its items.
#include "Kelvo/Independent/Core/Kelvo_HeapArray.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Playable.h"

class Kelvo_PrimeSearch;
class Kelvo_Dialogue_PlaybackObject;
struct Kelvo_Dialogue_Message;

enum KELVO_DIALOGUE_PLAYBACK_TYPE : s32
{
	KELVO_DPT_ALLSEQUENTIAL = 0,
	KELVO_DPT_ONEBYONE = 1,
	KELVO_DPT_RANDOM = 2,
	KELVO_DPT_CDPLAYERRANDOM = 3,
};

enum KELVO_DIALOGUE_PLAYABLE_TYPE : s32
{
	KELVO_DIALOGUE_PLAYABLE_LINE = 0,
	KELVO_DIALOGUE_PLAYABLE_EVENT = 1,
};

class Kelvo_Dialogue_Event : public Kelvo_Dialogue_Playable
{
public:
	static constexpr u32 kuNoItem = 0xFFFFFFFF;

	explicit Kelvo_Dialogue_Event(const char* szName);
	~Kelvo_Dialogue_Event() override;

	bool IsLine() const override { return false; }
	u32 GetHashID() const { return m_uHashID; }
	u32 GetNumItems() const { return m_xPlayableList.m_uArraySize; }

	// Makes the five per-item lists uCount long (false, and all empty, when memory is short).
	bool AllocateItems(u32 uCount);
	// The next item by the playback type, kept as the last played; -1 without items.
	s32 GetPlayableIndex();
	// The item, or null past the list.
	Kelvo_Dialogue_Playable* GetPlayable(u32 uIndex) const;
	// Sends the event's message block with that identifier, where this machine runs the server:
	// uSpeakerGuid stands in for destination 12, and the playback's starter lends its message block.
	void TriggerMessages(u32 uMessageID, u32 uSpeakerGuid, const Kelvo_Dialogue_PlaybackObject* pxPlayback) const;

	KELVO_DIALOGUE_PLAYBACK_TYPE m_ePlaybackType = KELVO_DPT_CDPLAYERRANDOM;
	Kelvo_HeapArray<Kelvo_Dialogue_Playable*> m_xPlayableList;
	Kelvo_HeapArray<f32> m_xDelayList;
	Kelvo_HeapArray<u8> m_xWeightsList;
	Kelvo_HeapArray<u32> m_xStartMessageList;
	Kelvo_HeapArray<u32> m_xEndMessageList;
	u32 m_uInitialMessage = 0;
	u32 m_uFinalMessage = 0;
	Kelvo_HeapArray<Kelvo_Dialogue_Message*> m_xMessageStore;
	f32 m_fReplayDelayTime = 0.0f; // kept as loaded; playback does not use it
	u8 m_ucPlayProbability = 100;
	s8 m_cPriority = 100;
	bool m_bGlobalEvent = false; // kept as loaded; playback does not use it
	u32 m_uLastPlayedItem = kuNoItem;
	Kelvo_PrimeSearch* m_pxPrimeSearch = nullptr;

private:
	void FreeItems();
	u32 ChooseWeighted() const;
};

// The play-probability roll of an event: 100 always plays, p plays p times in a hundred.
bool Kelvo_Dialogue_RollProbability(u8 ucProbability);
