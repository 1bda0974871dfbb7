#pragma once
// The first word of the game's guard-zone and guard-point records: a game version of 1000 or more,
// which the reader steps over before the engine class's record, or a smaller word, which is the
// engine record's own version (the record is the engine's alone: level data made for the engine
// classes loads unchanged) and is left for the engine reader.
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace Vand_NodeRecord
{
constexpr u32 kuFirstGameVersion = 1000;

// The game version, or 0 for an engine record (the cursor then stands where it stood).
inline u32 ReadGameVersion(Kelvo_BE_Cursor& rxCursor)
{
	const size_t uStart = rxCursor.Offset();
	const u32 uWord = rxCursor.ReadU32();
	if (rxCursor.Failed() || uWord >= kuFirstGameVersion)
		return rxCursor.Failed() ? 0 : uWord;
	rxCursor.Seek(uStart);
	return 0;
}
} // namespace Vand_NodeRecord
