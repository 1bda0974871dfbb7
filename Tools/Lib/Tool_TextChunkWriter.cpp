/*
 * Serialises string tables into a caller's chunk writer. Both chunk methods open a chunk, write
 * the string count and any version-dependent fields, pass each string through WriteCountedString
 * and close the chunk. WriteCountedString opens no chunk itself, so it has to run between Begin
 * and End.
 */
#include "Tools/Lib/Tool_TextChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_TextChunkWriter::WriteCountedString(Tool_ChunkWriter& rxWriter, const std::u16string& xText)
{
	rxWriter.U32(u32(xText.size() + 1));
	for (char16_t wc : xText)
		rxWriter.Char16(wc);
	rxWriter.Char16(0);
}

void Tool_TextChunkWriter::WriteLocalText(Tool_ChunkWriter& rxWriter, s32 iVersion, s32 iLanguage,
										  const std::vector<std::u16string>& axStrings)
{
	rxWriter.Begin("LTXT", iVersion).S32(s32(axStrings.size()));
	if (iVersion == 4)
		rxWriter.S32(iLanguage);
	for (const std::u16string& rxText : axStrings)
		WriteCountedString(rxWriter, rxText);
	rxWriter.End();
}

void Tool_TextChunkWriter::WriteHashedText(Tool_ChunkWriter& rxWriter, s32 iVersion, u32 uPageID,
										   const std::vector<Tool_HashedString>& axStrings, u32 uTrailerBytes)
{
	rxWriter.Begin("HTXT", iVersion).S32(s32(axStrings.size()));
	if (iVersion >= 1)
	{
		// Summed ahead of the strings because the total precedes them. Terminators count, hashes
		// and length words don't: "ab" and "" give (3 + 1) * 2 = 8.
		u32 uCharacterBytes = 0;
		for (const Tool_HashedString& rxString : axStrings)
			uCharacterBytes += u32(rxString.m_xText.size() + 1) * 2;
		rxWriter.U32(uPageID).U32(uCharacterBytes);
	}
	for (const Tool_HashedString& rxString : axStrings)
	{
		rxWriter.U32(rxString.m_uHash);
		WriteCountedString(rxWriter, rxString.m_xText);
	}
	if (iVersion >= 1)
		rxWriter.U32(uTrailerBytes).Fill(uTrailerBytes);
	rxWriter.End();
}
