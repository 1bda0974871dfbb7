#pragma once
// A list of asset names (skins, animations and their files) used by a cutscene's actors and events,
// with room for more names than are used.
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_NameList
{
public:
	static constexpr int kiInitialEntries = 8;

	Kelvo_NameList() : List(new Kelvo_String[kiInitialEntries]), NumEntriesAllocated(kiInitialEntries) {}
	~Kelvo_NameList() { delete[] List; }
	Kelvo_NameList(const Kelvo_NameList&) = delete;
	Kelvo_NameList& operator=(const Kelvo_NameList&) = delete;

	Kelvo_String* List;
	int NumEntries = 0;
	int NumEntriesAllocated;
};
