#pragma once
// Writes the movies' subtitle table chunk, "SUBT": the 16-byte header (its version given), the count
// and the records (start and end times in seconds, the text's ID), big-endian.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_FMVSubtitlesChunkWriter
{
public:
	struct Record
	{
		f32 m_fStart = 0.0f;
		f32 m_fEnd = 0.0f;
		u32 m_uTextID = 0;
	};
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Record>& axRecords, s32 iVersion = 0);
	// With the count word as given (to spoil a fixture), the records as given.
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Record>& axRecords, s32 iVersion, u32 uCount);
};
