#pragma once
// What a save carries of the game, put to the start's values when a test begins and again when it
// ends: both profiles, the upgrades, the running level, the save manager's level file, kind and
// flags, the statistics. State() gives all of it as one line, so that a test can tell whether a read
// changed anything.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_SavedState
{
public:
	Vand_SavedState() { Reset(); }
	~Vand_SavedState() { Reset(); }
	Vand_SavedState(const Vand_SavedState&) = delete;
	Vand_SavedState& operator=(const Vand_SavedState&) = delete;

	static void Reset();
	static std::string State();
	// Gives profile uIndex a name, bits from a seed and its three completion words.
	static void FillProfile(u32 uIndex, const char16_t* wszName, u8 ucSeed);
};

// The bytes of a save block, from its start to its used length.
class Kelvo_ProtoSaveBlock;
std::vector<u8> Vand_BlockBytes(const Kelvo_ProtoSaveBlock& rxBlock);
