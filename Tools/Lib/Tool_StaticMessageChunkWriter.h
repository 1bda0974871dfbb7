#pragma once
// Writes static messages as the engine reads them:
// - the SMSG chunk: the 16-byte chunk header (ID stored "GSMS", size, the version word: the format
//   version, plus 0x10000 for a count table padded to 4 bytes; flags: 1 for 4 extra bytes in every
//   message from format 4), the block count, from format 2 the set index, one count byte per block,
//   the table's padding, then each block's messages in the format's layout;
// - a dialogue line's stream block: a word 0, the format version, the flags, the message count and
//   the messages in the stream layout.
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_StaticMessageChunkWriter
{
public:
	struct Message
	{
		u16 m_usMsgID = 0;
		u32 m_uSendTo = 0;
		std::vector<u8> m_aucData;
		f32 m_fDelay = 0.0f;
		f32 m_fProbability = 1.0f;
		u32 m_uFlags = 0;
	};
	typedef std::vector<Message> Block;

	static void Write(Tool_ChunkWriter& rxOut, u32 uFormatVersion, bool bPaddedTable, bool bExtraWords, s32 iSet,
					  const std::vector<Block>& axBlocks);
	static void WriteStreamBlock(Tool_ChunkWriter& rxOut, u32 uFormatVersion, bool bExtraWords, const Block& axMessages);
};
