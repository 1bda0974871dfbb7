#pragma once
// The static-message chunk SMSG: a set's blocks of designer messages. After the 20-byte header (the
// chunk header with the version word, whose low 16 bits are the format version 0 to 6 and a value of
// 0x10000 or more a count table padded to 4 bytes, the flags, whose bit 0 adds 4 skipped bytes to
// every message from format 4, and the block count): from format 2 the set index (0 the level's
// entity set, 1 the cutscene set; earlier formats fill the entity set), one byte per block with its
// message count, the padding, and the messages of every block in order.
//
// The chunk is refused whole, with a line in the load log, when it does not hold what it says (a
// count beyond its field or the bytes left, a message or payload past the chunk, a set index outside
// 0 and 1): the set is then left as it was. An accepted chunk replaces the set's blocks.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;
class Kelvo_StaticMessage;

struct Kelvo_Chunk_StaticMessages : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> NumberOfMessageBlocks;

	bool Process(int iFileHandle) const;
	// The chunk's body under the cursor; null when accepted, else why it was refused.
	const char* ProcessBody(Kelvo_BE_Cursor& rxBody) const;
	// One message in a dialogue line's stream layout.
	static bool ReadSingleMessageFromChunkStream(int iVersion, Kelvo_Chunk_Stream& rxStream,
												 Kelvo_StaticMessage* pxMessage, bool bSkipExtraWord);
};
static_assert(sizeof(Kelvo_Chunk_StaticMessages) == 20);
