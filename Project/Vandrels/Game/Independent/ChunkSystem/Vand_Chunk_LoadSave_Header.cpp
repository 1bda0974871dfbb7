/*
 * Writes and reads the chunk at the head of a save, and builds the text that describes that save.
 * The writer puts out the date, name, percent, level file and restore flag in the same order as
 * the reader takes them, so a change to one must be made in the other. The reader gathers the body
 * in locals, checks it, and only then passes it to the save manager and the profile storage. The
 * slot it fills comes from s_uReadingProfileNumber, which must be set before it runs.
 */
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_LoadSave_Header.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Time_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_SaveFields.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"

using namespace Vand_Chunk_SaveFields;

void Vand_Chunk_LoadSave_Header::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	const Kelvo_Time& rxTime = Kelvo_Time_System::GetCurrentDateAndTime();
	rxStream.WriteChunk_Start(VAND_CHUNK_LOADSAVEHEADER, kiVersion, 0);
	rxStream << rxTime.m_usYear << rxTime.m_ucMonth << rxTime.m_ucDayOfMonth << rxTime.m_ucDayOfWeek << rxTime.m_ucHour
			 << rxTime.m_ucMinute << rxTime.m_ucSecond;
	WriteText(rxStream, Vand_Settings::s_axPlayerProfile[0].m_wszProfileName, Vand_PlayerProfile::kuNameSize);
	// A save made at second 42 stores 42.0, which MakeDescription later prints as 42.
	rxStream << f32(rxTime.m_ucSecond % 100);
	WriteText(rxStream, Vand_Settings::s_acLevelName, Vand_Settings::kuLevelNameSize);
	rxStream << Vand_LoadAndSave::s_bSaveReturnsToCheckpoint;
	rxStream.WritePadding(rxStream.GetPaddingTo4(), Kelvo_Chunk_Stream::s_ucPaddingValue);
	rxStream.WriteChunk_End();
}

bool Vand_Chunk_LoadSave_Header::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	if (Version != kiVersion)
		return Refuse(rxStream, *this, "this game reads version 6");
	Kelvo_Time xTime{};
	char16_t wszName[kuMaxNameChars];
	f32 fPercent = 0.0f;
	char acLevelFile[kuMaxLevelFileChars];
	bool bReturnsToCheckpoint = false;
	rxStream >> xTime.m_usYear >> xTime.m_ucMonth >> xTime.m_ucDayOfMonth >> xTime.m_ucDayOfWeek >> xTime.m_ucHour >>
		xTime.m_ucMinute >> xTime.m_ucSecond;
	const bool bName = ReadText(rxStream, wszName, kuMaxNameChars);
	rxStream >> fPercent;
	// A name without its terminator leaves the stream in mid-text, so the level file is not tried;
	// acLevelFile then stays unset and must not be used before the checks below.
	const bool bLevelFile = bName && ReadText(rxStream, acLevelFile, kuMaxLevelFileChars);
	rxStream >> bReturnsToCheckpoint;
	// Asked first, because a body that ends inside a text also makes ReadText return false, and
	// the log would then blame a missing terminator.
	if (rxStream.HasReadFailed())
		return Refuse(rxStream, *this, "its body is cut short");
	if (!bName)
		return Refuse(rxStream, *this, "the profile name has no terminator within 64 characters");
	if (!bLevelFile)
		return Refuse(rxStream, *this, "the level file has no terminator within 128 characters");

	Vand_LoadAndSave::SetLevelFileName(acLevelFile);
	Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = bReturnsToCheckpoint;
	char16_t wszDescription[kuMaxDescriptionChars];
	MakeDescription(acLevelFile, fPercent, wszDescription);
	const u32 uSlot = Vand_PlayerProfileLoadAndSave::s_uReadingProfileNumber;
	Vand_PlayerProfileLoadAndSave::SetProfileName(uSlot, wszName);
	Vand_PlayerProfileLoadAndSave::SetProfileDescription(uSlot, wszDescription);
	Vand_PlayerProfileLoadAndSave::SetProfileDateTime(uSlot, xTime);
	rxStream.SkipPadding(rxStream.GetPaddingTo4());
	return true;
}

void Vand_Chunk_LoadSave_Header::MakeDescription(const char* szLevelFile, f32 fPercent,
												 char16_t (&wszDescription)[kuMaxDescriptionChars])
{
	// With "envs\cave.klv" and 42.0 the text is "cave.klv", a line break, then "42 percent
	// complete"; the extension stays.
	const char* szSlash = std::strrchr(szLevelFile, '\\');
	Kelvo_PrintfToBfr(wszDescription, u"%S\n%.0f percent complete", kuMaxDescriptionChars, true,
					  szSlash ? szSlash + 1 : szLevelFile, fPercent);
}
