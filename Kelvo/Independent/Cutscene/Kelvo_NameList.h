#pragma once
// A list of asset names (skins, animations and their files) used by a cutscene's actors and events,
// with room for more names than are used. An index outside the room reads the first entry.
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_Cutscene_ChunkReader;
class Kelvo_Cutscene_ChunkWriter;

class Kelvo_NameList
{
public:
	static constexpr int kiInitialEntries = 8;

	Kelvo_NameList() : List(new Kelvo_String[kiInitialEntries]), NumEntriesAllocated(kiInitialEntries) {}
	~Kelvo_NameList() { delete[] List; }
	Kelvo_NameList(const Kelvo_NameList&) = delete;
	Kelvo_NameList& operator=(const Kelvo_NameList&) = delete;

	bool InRange(int i) const { return List && i >= 0 && i < NumEntriesAllocated; }
	// Without any room, an empty name.
	const Kelvo_String& Entry(int i) const
	{
		static const Kelvo_String s_xNone;
		return List && NumEntriesAllocated > 0 ? List[InRange(i) ? i : 0] : s_xNone;
	}
	// The entry to write (the first for an index outside the room); null without any room.
	Kelvo_String* EntryToWrite(int i) { return List && NumEntriesAllocated > 0 ? &List[InRange(i) ? i : 0] : nullptr; }
	// Frees the entry's text and counts it out; nothing for an index outside the room or an entry
	// without text.
	void ReleaseEntry(int i)
	{
		if (!InRange(i) || !List[i].Buffer)
			return;
		List[i] = nullptr;
		--NumEntries;
	}

	// The record: count, highest non-empty index, then (index, string) pairs for the non-empty entries.
	// Reading grows the list to highest + 1 entries when it is smaller; false when a count, the highest
	// index or a pair's index does not fit the chunk or the list.
	bool LoadFromChunk(Kelvo_Cutscene_ChunkReader& rxIn);
	void WriteToChunk(Kelvo_Cutscene_ChunkWriter& rxOut) const;
	u32 GetChunkSize() const;
	// The index of the last non-empty entry; -1 when there is none.
	int HighestEntry() const;
	// Puts the name into the first empty entry, doubling the list when it is full; the index taken,
	// or -1 when the list has room but no empty entry.
	int AppendName(const Kelvo_String& rxName);

	Kelvo_String* List;
	int NumEntries = 0;
	int NumEntriesAllocated;
};
