#pragma once
// "lshd", the header chunk that comes first in every save: when the save was made, the name of the
// first profile, how far the game had come, the level it was made in and the kind of restore it
// asks for. Version 6, after the 16-byte header:
//   u16 year, u8 month, day of month, day of week, hour, minute, second (the engine clock's date)
//   the first profile's name, wide, with its terminator (at most 64 characters)
//   f32 percent complete
//   the level file, with its terminator (at most 128 characters)
//   bool: restoring it is a checkpoint load
//   padding to the next multiple of 4 of the stream's position
// Other versions are skipped unread.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_Chunk_Stream;

struct Vand_Chunk_LoadSave_Header : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersion = 6;
	static constexpr u32 kuMaxNameChars = 64;
	static constexpr u32 kuMaxLevelFileChars = 128;
	static constexpr u32 kuMaxDescriptionChars = 64;

	// The whole chunk from the settings and the save manager. The percent written is the clock's
	// second modulo 100: no figure of progress is worked out.
	static void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Reads the body after this header: the save manager's level file and save kind, and the name,
	// description and date handed to the profile storage for the profile being read. Nothing is
	// changed, and false returned, for another version or a body that is cut short or whose texts
	// have no terminator within their bounds (a line in the load log says which).
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	// The save's description, "<level file's name>\n<percent> percent complete": the name after the
	// level file's last backslash (the whole file when it has none), the percent as a whole number;
	// at most 63 characters kept.
	static void MakeDescription(const char* szLevelFile, f32 fPercent, char16_t (&wszDescription)[kuMaxDescriptionChars]);
};
static_assert(sizeof(Vand_Chunk_LoadSave_Header) == Kelvo_Chunk_Header::STANDARD_SIZE, "lshd has the standard header");
