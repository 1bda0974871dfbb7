/*
 * Writes each chunk in one pass through the caller's chunk writer: a begin with tag and version,
 * the fields in order, then the end. The methods share no state, so chunks may be written in
 * whatever order the caller needs. The version goes into the header and, for the profiles alone,
 * also decides which fields follow.
 */
#include "Tools/Lib/Tool_GameChunkWriter.h"

#include <initializer_list>

#include "Tools/Lib/Tool_ChunkWriter.h"

void Tool_GameChunkWriter::WriteGameStats(Tool_ChunkWriter& rxWriter, f32 fLevelTimer, u32 uDeaths, s32 iVersion)
{
	rxWriter.Begin("stat", iVersion).F32(fLevelTimer).U32(uDeaths).End();
}

void Tool_GameChunkWriter::WriteIgnored(Tool_ChunkWriter& rxWriter, const std::vector<u8>& aucBody, s32 iVersion,
										u32 uFlags)
{
	rxWriter.Begin("ignr", iVersion, uFlags).Bytes(aucBody.data(), static_cast<u32>(aucBody.size())).End();
}

namespace
{
// Brings the position to the next multiple of 4: at 13, (4 - 13) & 3 is 3, giving 16; at 16 it
// adds nothing.
void PadTo4(Tool_ChunkWriter& rxWriter) { rxWriter.Fill((4 - rxWriter.Position()) & 3, 0); }

void WriteWide(Tool_ChunkWriter& rxWriter, const std::u16string& xText)
{
	for (char16_t wc : xText)
		rxWriter.Char16(wc);
	rxWriter.Char16(0);
}
} // namespace

void Tool_GameChunkWriter::WriteSaveHeader(Tool_ChunkWriter& rxWriter, const std::u16string& xProfileName,
										   f32 fPercent, const std::string& xLevelFile, bool bReturnsToCheckpoint,
										   s32 iVersion)
{
	rxWriter.Begin("lshd", iVersion).U16(0).Fill(6, 0);
	WriteWide(rxWriter, xProfileName);
	rxWriter.F32(fPercent).Bytes(xLevelFile.c_str(), u32(xLevelFile.size() + 1)).U8(bReturnsToCheckpoint ? 1 : 0);
	PadTo4(rxWriter);
	rxWriter.End();
}

void Tool_GameChunkWriter::WritePlayerProfiles(Tool_ChunkWriter& rxWriter, const Tool_SavedProfile& rxFirst,
											   const Tool_SavedProfile& rxSecond, s32 iVersion)
{
	rxWriter.Begin("plpr", iVersion);
	for (const Tool_SavedProfile* pxProfile : {&rxFirst, &rxSecond})
	{
		if (iVersion >= 2)
			WriteWide(rxWriter, pxProfile->m_xName);
		std::vector<u8> aucBits = pxProfile->m_aucBits;
		// Forces exactly 35 bytes, zero filling a short list and cutting a long one, so the fields
		// after it keep their places.
		aucBits.resize(35, 0);
		rxWriter.Bytes(aucBits.data(), u32(aucBits.size()));
		if (iVersion >= 3)
			rxWriter.U32(pxProfile->m_uLevelsComplete).U32(pxProfile->m_uTutorialsComplete).U32(pxProfile->m_uLastLevel);
	}
	// The profiles are packed back to back, so the second may start unaligned; only the end is
	// padded.
	PadTo4(rxWriter);
	rxWriter.End();
}

void Tool_GameChunkWriter::WritePlayerUpgrades(Tool_ChunkWriter& rxWriter, const u32 (&auWords)[5], s32 iVersion)
{
	rxWriter.Begin("plug", iVersion);
	for (u32 u : auWords)
		rxWriter.U32(u);
	rxWriter.End();
}
