/*
 * Writes each dialogue record as one chunk, with Begin and End enclosing its fields. Optional
 * fields depend on the record's version, and an event applies its own version to its items too.
 * Message blocks are handed to Tool_StaticMessageChunkWriter, which receives the same writer while
 * the event's chunk is open.
 */
#include "Tools/Lib/Tool_DialogueChunkWriter.h"

namespace
{
Tool_ChunkWriter& Bool(Tool_ChunkWriter& rxOut, bool b) { return rxOut.U8(b ? 1 : 0); }
} // namespace

void Tool_DialogueChunkWriter::WriteTemplate(Tool_ChunkWriter& rxOut, const Template& x)
{
	rxOut.Begin("DLLT", x.m_iVersion).String(x.m_xName.c_str()).String(x.m_xChannel.c_str());
	rxOut.F32(x.m_fGain).F32(x.m_fInnerRange).F32(x.m_fOuterRange).F32(x.m_fMinGain);
	Bool(rxOut, x.m_bVoiceover);
	Bool(rxOut, x.m_bNoWav);
	if (x.m_iVersion >= 1)
		Bool(rxOut, x.m_bNoSubtitle);
	rxOut.U16(0).U16(0);
	if (x.m_iVersion >= 2)
		rxOut.U8(0);
	rxOut.End();
}

void Tool_DialogueChunkWriter::WriteLine(Tool_ChunkWriter& rxOut, const Line& x)
{
	rxOut.Begin("DLLN", x.m_iVersion).String(x.m_xName.c_str()).U32(x.m_uCharacter).U32(x.m_uTemplateHash).U32(x.m_uSoundHash);
	if (x.m_iVersion >= 1)
		rxOut.U32(x.m_uAnimation);
	if (x.m_iVersion >= 2)
		rxOut.F32(x.m_fLength);
	if (x.m_xText.empty())
		rxOut.S32(0);
	else
	{
		// The count is in UTF-16 units and includes the zero: two letters give 3, and a surrogate
		// pair adds two.
		rxOut.S32(s32(x.m_xText.size() + 1));
		for (char16_t wc : x.m_xText)
			rxOut.Char16(wc);
		rxOut.Char16(0);
	}
	rxOut.End();
}

void Tool_DialogueChunkWriter::WriteEvent(Tool_ChunkWriter& rxOut, const Event& x)
{
	rxOut.Begin("DLEV", x.m_iVersion).String(x.m_xName.c_str()).S32(x.m_iPlaybackType).F32(x.m_fReplayDelay);
	// The signed priority keeps its bit pattern, so -1 is written as 255.
	rxOut.U8(x.m_ucProbability).U8(u8(x.m_cPriority));
	Bool(rxOut, x.m_bGlobal);
	if (x.m_iVersion >= 1)
	{
		rxOut.U32(u32(x.m_axMessages.size()));
		for (const Message& rxMessage : x.m_axMessages)
		{
			rxOut.U32(rxMessage.m_uID).String(rxMessage.m_xName.c_str());
			// The block follows its message's format version, which is set apart from the event's.
			Tool_StaticMessageChunkWriter::WriteStreamBlock(rxOut, rxMessage.m_uFormatVersion, false, rxMessage.m_axMessages);
		}
		rxOut.U32(x.m_uInitialMessage);
	}
	// This word stands before the items although it needs a higher version than any of their
	// fields.
	if (x.m_iVersion >= 4)
		rxOut.U32(x.m_uFinalMessage);
	rxOut.U32(u32(x.m_axItems.size()));
	for (const Item& rxItem : x.m_axItems)
	{
		rxOut.U32(rxItem.m_uHash).S32(rxItem.m_iType).F32(rxItem.m_fDelay).U8(rxItem.m_ucWeight);
		if (x.m_iVersion >= 1)
			rxOut.U32(rxItem.m_uStartMessage);
		if (x.m_iVersion >= 2)
			rxOut.U32(rxItem.m_uEndMessage);
		if (x.m_iVersion >= 3)
			rxOut.String(rxItem.m_xName.c_str());
	}
	rxOut.String(x.m_xTrailingName.c_str()).End();
}

void Tool_DialogueChunkWriter::WriteInGame(Tool_ChunkWriter& rxOut, const std::vector<InGameEntry>& axEntries)
{
	rxOut.Begin("DLIG").U32(u32(axEntries.size()));
	for (const InGameEntry& rxEntry : axEntries)
		rxOut.U32(rxEntry.m_uEventHash).U32(rxEntry.m_uLastPlayedItem);
	rxOut.End();
}
