#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_GameStats.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_SaveFields.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"

void Vand_Chunk_GameStats::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	rxStream.WriteChunk_Start(VAND_CHUNK_GAMESTATS, kiVersion, 0);
	rxStream << Vand_Game_Core::s_fLevelTimer << Vand_Game_Core::s_uNumDeaths;
	rxStream.WriteChunk_End();
}

// Both values are read before either is stored: a body too short for the count would otherwise leave
// a timer from the file beside a count from whatever follows the chunk.
bool Vand_Chunk_GameStats::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	if (Version != kiVersion)
		return Vand_Chunk_SaveFields::Refuse(rxStream, *this, "this game reads version 1");
	f32 fLevelTimer = 0.0f;
	u32 uNumDeaths = 0;
	rxStream >> fLevelTimer >> uNumDeaths;
	if (rxStream.HasReadFailed())
		return Vand_Chunk_SaveFields::Refuse(rxStream, *this, "its body is cut short");
	Vand_Game_Core::s_fLevelTimer = fLevelTimer;
	Vand_Game_Core::s_uNumDeaths = uNumDeaths;
	return true;
}

// A body too short, or a version not read, goes the stream's way for its line in the load log.
bool Vand_Chunk_GameStats::ReadFromFile(int iFileHandle) const
{
	const u32 uSize = Size;
	const u8* const pucBody = Version == kiVersion && uSize >= STANDARD_SIZE + kuBodySize
								  ? Kelvo_FileAccess::TakeWithinWindow(iFileHandle, kuBodySize)
								  : nullptr;
	if (!pucBody)
	{
		Kelvo_Chunk_File_Stream xBody = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, *this, STANDARD_SIZE);
		return ReadFromChunkStream(xBody);
	}
	Vand_Game_Core::s_fLevelTimer = Kelvo_Endian::Load<f32>(pucBody);
	Vand_Game_Core::s_uNumDeaths = Kelvo_Endian::Load<u32>(pucBody + 4);
	return true;
}
