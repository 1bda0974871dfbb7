/*
 * Writes blocks of messages either as a SMSG chunk or as a bare stream block. Both go through
 * WriteMessage, whose flags select the optional fields, so the callers hold the rules of each
 * layout.
 */
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

namespace
{
// One message: the fields the layout holds, then the payload padded to 4 bytes.
void WriteMessage(Tool_ChunkWriter& rxOut, const Tool_StaticMessageChunkWriter::Message& rxMessage, bool bDataSize,
				  bool bDelay, bool bProbability, bool bFlags, bool bExtraWord)
{
	// Without a data size the payload is left out too, since a reader could not tell its length.
	// The size has to fit 16 bits.
	const u16 usSize = bDataSize ? u16(rxMessage.m_aucData.size()) : 0;
	rxOut.U16(rxMessage.m_usMsgID).U16(usSize).U32(rxMessage.m_uSendTo);
	if (bDelay)
		rxOut.F32(rxMessage.m_fDelay);
	if (bProbability)
		rxOut.F32(rxMessage.m_fProbability);
	if (bFlags)
		rxOut.U32(rxMessage.m_uFlags);
	if (bExtraWord)
		rxOut.U32(0);
	if (usSize == 0)
		return;
	// Pads to a multiple of 4: 5 bytes get 3 more, 8 get none.
	rxOut.Bytes(rxMessage.m_aucData.data(), usSize).Fill((4 - usSize) & 3);
}
} // namespace

void Tool_StaticMessageChunkWriter::Write(Tool_ChunkWriter& rxOut, u32 uFormatVersion, bool bPaddedTable,
										   bool bExtraWords, s32 iSet, const std::vector<Block>& axBlocks)
{
	const u32 uBlocks = u32(axBlocks.size());
	rxOut.Begin("SMSG", s32(uFormatVersion | (bPaddedTable ? 0x10000u : 0u)), bExtraWords ? 1 : 0).S32(s32(uBlocks));
	if (uFormatVersion >= 2)
		rxOut.S32(iSet);
	// All the counts come before any message; each is one byte, so a block can hold at most 255
	// messages.
	for (const Block& rxBlock : axBlocks)
		rxOut.U8(u8(rxBlock.size()));
	if (bPaddedTable)
		rxOut.Fill((4 - uBlocks) & 3);
	for (const Block& rxBlock : axBlocks)
	{
		for (const Message& rxMessage : rxBlock)
			WriteMessage(rxOut, rxMessage, uFormatVersion >= 1, uFormatVersion >= 3, uFormatVersion >= 5,
						 uFormatVersion >= 6, bExtraWords && uFormatVersion >= 4);
	}
	rxOut.End();
}

void Tool_StaticMessageChunkWriter::WriteStreamBlock(Tool_ChunkWriter& rxOut, u32 uFormatVersion, bool bExtraWords,
													  const Block& axMessages)
{
	// No chunk is opened here. Size, delay and probability are present in any version, and the
	// extra word depends on the flag alone.
	rxOut.U32(0).S32(s32(uFormatVersion)).U32(bExtraWords ? 1 : 0).U32(u32(axMessages.size()));
	for (const Message& rxMessage : axMessages)
		WriteMessage(rxOut, rxMessage, true, true, true, uFormatVersion >= 6, bExtraWords);
}
