#pragma once
// The hashed localised-text store: pages of wide strings, each page found by its page hash and each
// string in it by its string hash. Menu text, cutscene subtitles and the profile menus ask it for
// text by these two hashes; an unknown page or string gives null and the caller shows nothing. A page
// lives from the reading of its chunk to Shutdown, or until a page with the same hash replaces it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_HashedLocalisedText_Page;

class Kelvo_HashedLocalisedText
{
public:
	static void Initialise();
	static void Shutdown();

	// A new empty page under the page hash, replacing any page of that hash; null for no entries, a
	// page that cannot be made, or while the pages are being walked.
	static Kelvo_HashedLocalisedText_Page* AllocateStorage(u32 uPageID, int iNumEntries, u32 uNumBytes);
	static const char16_t* GetString(u32 uPageID, u32 uStringID);
	// The page of a page hash, or null.
	static const Kelvo_HashedLocalisedText_Page* GetPage(u32 uPageID);
	// Frees the page in the slot and empties the slot.
	static void DeletePage(u32 uPageID, Kelvo_HashedLocalisedText_Page** ppxSlot);
};
