#pragma once
// "QRAT": the level's gamescene animation templates (16-byte header, version 0). The body is the
// template count, then each template's type (0 static, 1 looping, 2 rigid, 3 fidget) and record.
// The chunk replaces the whole table; the templates are read apart and the table takes them only
// when the whole chunk is good, so a chunk refused with a line in the load log (another version, a
// count the body cannot hold, a type outside 0 to 3, a template of another version, a body cut short)
// leaves the table as it was.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_BE_Cursor;

struct Quor_Chunk_AnimTemplates : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
	// The body alone, from the cursor; the reason of a refusal in rszError.
	static bool ProcessBody(Kelvo_BE_Cursor& rxCursor, const char*& rszError);
};
static_assert(sizeof(Quor_Chunk_AnimTemplates) == 16, "the QRAT header is 16 bytes");
