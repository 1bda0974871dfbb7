// The game's part of the in-game save: its header chunk and its own chunks (player upgrades, player
// profile, game statistics). The header, upgrade and profile contents belong to the game's save
// manager; until it comes those chunks are written empty and read past. The statistics are whole.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_GameStats.h"

namespace
{
constexpr u32 VAND_CHUNK_SAVEHEADER = Kelvo_ChunkID("lshd");

void WriteEmptyChunk(Kelvo_ProtoSaveBlock& rxBlock, u32 uChunkID)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	xStream.WriteChunk_Start(uChunkID, 0, 0);
	xStream.WriteChunk_End();
}
} // namespace

void Kelvo_LoadAndSave::Project_AddHeader(Kelvo_ProtoSaveBlock& rxBlock)
{
	WriteEmptyChunk(rxBlock, VAND_CHUNK_SAVEHEADER);
}

bool Kelvo_LoadAndSave::Project_SaveToBuffer(Kelvo_ProtoSaveBlock& rxBlock)
{
	WriteEmptyChunk(rxBlock, VAND_CHUNK_PLAYERUPGRADES);
	WriteEmptyChunk(rxBlock, VAND_CHUNK_PLAYERPROFILE);
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	Vand_Chunk_GameStats::WriteToChunkStream(xStream);
	return true;
}

// The cursor stands after the chunk's ID and ends with the chunk.
bool Kelvo_LoadAndSave::Project_LoadFromBuffer(const Kelvo_Chunk_Header* pxHeader, Kelvo_BE_Cursor& rxCursor)
{
	switch (u32(pxHeader->ID))
	{
	case VAND_CHUNK_SAVEHEADER:
	case VAND_CHUNK_PLAYERUPGRADES:
	case VAND_CHUNK_PLAYERPROFILE:
		return true;
	case VAND_CHUNK_GAMESTATS:
	{
		Vand_Chunk_GameStats xChunk;
		static_cast<Kelvo_Chunk_Header&>(xChunk) = *pxHeader;
		rxCursor.Skip(Kelvo_Chunk_Header::STANDARD_SIZE - sizeof(pxHeader->ID));
		Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
		xChunk.ReadFromChunkStream(xStream);
		return true;
	}
	default:
		return false;
	}
}

void Kelvo_LoadAndSave::Project_ResetBeforeLoad() {}
