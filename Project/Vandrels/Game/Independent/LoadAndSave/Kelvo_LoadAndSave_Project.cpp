// The game's part of the in-game save: its header chunk first, its own chunks (player upgrades,
// player profiles, game statistics) last, and their reading when a save is restored.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_GameStats.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_LoadSave_Header.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerUpgrades.h"

void Kelvo_LoadAndSave::Project_AddHeader(Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	Vand_Chunk_LoadSave_Header::WriteToChunkStream(xStream);
}

bool Kelvo_LoadAndSave::Project_SaveToBuffer(Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	Vand_Chunk_PlayerUpgrades::WriteToChunkStream(xStream);
	Vand_Chunk_PlayerProfile::WriteToChunkStream(xStream);
	Vand_Chunk_GameStats::WriteToChunkStream(xStream);
	return true;
}

// The cursor stands after the chunk's ID and ends with the chunk: a reader that stops early, or a
// chunk of a version no reader reads, leaves the rest to the engine, which moves on by the chunk's
// size.
bool Kelvo_LoadAndSave::Project_LoadFromBuffer(const Kelvo_Chunk_Header* pxHeader, Kelvo_BE_Cursor& rxCursor,
											   const Kelvo_ChunkSource& rxSource)
{
	switch (u32(pxHeader->ID))
	{
	case VAND_CHUNK_LOADSAVEHEADER:
	case VAND_CHUNK_PLAYERPROFILE:
	case VAND_CHUNK_PLAYERUPGRADES:
	case VAND_CHUNK_GAMESTATS:
		break;
	default:
		return false;
	}
	rxCursor.Skip(Kelvo_Chunk_Header::STANDARD_SIZE - sizeof(pxHeader->ID));
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor, rxSource);
	return Vand_ChunkLoading_System::ReadSaveChunk(*pxHeader, xStream);
}

void Kelvo_LoadAndSave::Project_ResetBeforeLoad() {}
