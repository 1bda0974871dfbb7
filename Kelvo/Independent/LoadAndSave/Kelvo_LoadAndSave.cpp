#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Attractors_InGame.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_InGame.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_MetaMusic_Ingame_State.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StaticMessages_InGame.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkFileMagic.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_Classified_List_It.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamics_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

namespace
{
constexpr const char* LOG_SOURCE = "save block";
constexpr u32 BLOCK_HEADER_SIZE = KELVO_FILE_MAGIC_SIZE;
constexpr u32 ID_SIZE = 4;
constexpr u32 TERMINATOR_SIZE = 16;

u32 HeaderLength(u32 uChunkID)
{
	return uChunkID == KELVO_CHUNK_ENTITY ? Kelvo_Chunk_Entity::HEADER_SIZE : Kelvo_Chunk_Header::STANDARD_SIZE;
}

bool HasKelvoHeader(const u8* pucBlock, u32 uSize)
{
	return uSize >= BLOCK_HEADER_SIZE && Kelvo_MatchesFileMagic(reinterpret_cast<const char*>(pucBlock), "Kelvo", 5);
}

// Hands a chunk to its owner's reader: the header copied into the owner's record, the body after it
// as a bounded cursor (and whatever else the reader takes: the chunk's place in the block, which its
// refusals name).
template <class Chunk, class... Extra> void ProcessChunk(const u8* pucChunk, u32 uChunkSize, const Extra&... rxExtra)
{
	Chunk xChunk;
	std::memcpy(static_cast<void*>(&xChunk), pucChunk, sizeof(Chunk));
	Kelvo_BE_Cursor xData(pucChunk + sizeof(Chunk), uChunkSize - sizeof(Chunk));
	xChunk.Process(xData, rxExtra...);
}
} // namespace

bool Kelvo_LoadAndSave::SaveToBuffer(Kelvo_ProtoSaveBlock& rxBlock)
{
	Project_AddHeader(rxBlock);
	Kelvo_Chunk_StaticMessages_InGame::Create(rxBlock);
	SaveEntities(rxBlock);
	Kelvo_Chunk_MetaMusic_Ingame_State::Create(rxBlock);
	Kelvo_Chunk_Dialogue_InGame::Create(&rxBlock);
	Kelvo_Chunk_Attractors_InGame::Create(&rxBlock);
	if (!Project_SaveToBuffer(rxBlock))
		return false;
	// A block too full for its terminator is not a save.
	return rxBlock.AddKelvoTerminator();
}

// In ascending classification, passing over entities marked destroyed; entities still unclassified
// are not visited.
void Kelvo_LoadAndSave::SaveEntities(Kelvo_ProtoSaveBlock& rxBlock)
{
	for (Kelvo_Classified_List_It<Kelvo_Entity_Server> xIt(Kelvo_Entity_Server::s_xList.GetClassifiedList());
		 !xIt.Done(); xIt.Next())
	{
		Kelvo_Entity_Server* pxEntity = xIt.GetCurrent();
		if (!pxEntity->IsReadyToBeDestroyed())
			Kelvo_Chunk_Entity::Create(pxEntity, rxBlock);
	}
}

bool Kelvo_LoadAndSave::LoadFromBuffer(const Kelvo_ProtoSaveBlock& rxBlock, bool bResetFirst)
{
	const u8* pucBlock = reinterpret_cast<const u8*>(rxBlock.GetStart());
	if (!CheckSaveData(pucBlock, pucBlock ? rxBlock.GetSpaceUsed() : 0))
		return false;
	if (bResetFirst)
		ResetBeforeLoad();
	return LoadChunks(pucBlock);
}

bool Kelvo_LoadAndSave::CheckSaveData(const void* pData, u32 uSize)
{
	const u8* pucBlock = static_cast<const u8*>(pData);
	if (!pucBlock || !HasKelvoHeader(pucBlock, uSize))
	{
		Kelvo_LogLoadFault(LOG_SOURCE, 0, "no \"Kelvo\" header");
		return false;
	}
	return CheckChunks(pucBlock, uSize);
}

// Walks the chunks by their sizes without reading them: every size must cover its header and stay
// within the block, and the walk must end on the terminator.
bool Kelvo_LoadAndSave::CheckChunks(const u8* pucBlock, u32 uSize)
{
	u32 uOffset = BLOCK_HEADER_SIZE;
	while (uSize - uOffset >= ID_SIZE)
	{
		const u32 uChunkID = Kelvo_Endian::Load<u32>(pucBlock + uOffset);
		const u32 uLeft = uSize - uOffset;
		if (uChunkID == 0)
		{
			if (uLeft >= TERMINATOR_SIZE)
				return true;
			break;
		}
		const u32 uHeaderLength = HeaderLength(uChunkID);
		const u32 uChunkSize =
			uLeft >= Kelvo_Chunk_Header::STANDARD_SIZE ? Kelvo_Endian::Load<u32>(pucBlock + uOffset + 4) : 0;
		if (uLeft < uHeaderLength || uChunkSize < uHeaderLength || uChunkSize > uLeft)
		{
			char acName[5];
			Kelvo_ChunkName(uChunkID, acName);
			Kelvo_LogLoadFault(LOG_SOURCE, uOffset,
							   "chunk %s of size %u is shorter than its %u-byte header or longer than the %u bytes left",
							   acName, uChunkSize, uHeaderLength, uLeft);
			return false;
		}
		uOffset += uChunkSize;
	}
	Kelvo_LogLoadFault(LOG_SOURCE, uOffset, "no terminator");
	return false;
}

void Kelvo_LoadAndSave::ResetBeforeLoad()
{
	Kelvo_Entity_System::Reset();
	Kelvo_StaticMessage_System::ResetDelayedMessages();
	Kelvo_Decal_System::Reset();
	Kelvo_PFX_System::ClearAllEffects();
	Kelvo_Dialogue_Storage::s_xHandler.ResetInGameState();
	Kelvo_Dialogue_System::StopAll();
	Kelvo_Dynamics_System::Reset();
	Project_ResetBeforeLoad();
}

// The block has been checked: every chunk lies within it and the terminator ends it.
bool Kelvo_LoadAndSave::LoadChunks(const u8* pucBlock)
{
	for (u32 uOffset = BLOCK_HEADER_SIZE;;)
	{
		const u8* pucChunk = pucBlock + uOffset;
		if (Kelvo_Endian::Load<u32>(pucChunk) == 0)
			return true;
		const u32 uChunkSize = Kelvo_Endian::Load<u32>(pucChunk + 4);
		if (!LoadChunk(pucChunk, uChunkSize, uOffset))
			return false;
		uOffset += uChunkSize;
	}
}

// An engine chunk goes to its owner's reader; any other to the game, and one it does not know ends
// the load (what was read so far stays).
bool Kelvo_LoadAndSave::LoadChunk(const u8* pucChunk, u32 uChunkSize, u32 uOffset)
{
	const Kelvo_ChunkSource xSource(LOG_SOURCE, uOffset);
	switch (Kelvo_Endian::Load<u32>(pucChunk))
	{
	case KELVO_CHUNK_STATICMESSAGES_INGAME:
		ProcessChunk<Kelvo_Chunk_StaticMessages_InGame>(pucChunk, uChunkSize, xSource);
		return true;
	case KELVO_CHUNK_ENTITY:
		ProcessChunk<Kelvo_Chunk_Entity>(pucChunk, uChunkSize, xSource);
		return true;
	case KELVO_CHUNK_METAMUSIC_INGAME:
		ProcessChunk<Kelvo_Chunk_MetaMusic_Ingame_State>(pucChunk, uChunkSize);
		return true;
	case KELVO_CHUNK_DIALOGUE_INGAME:
		ProcessChunk<Kelvo_Chunk_Dialogue_InGame>(pucChunk, uChunkSize, xSource);
		return true;
	case KELVO_CHUNK_ATTRACTORS_INGAME:
		ProcessChunk<Kelvo_Chunk_Attractors_InGame>(pucChunk, uChunkSize);
		return true;
	default:
		break;
	}
	Kelvo_Chunk_Header xHeader;
	std::memcpy(static_cast<void*>(&xHeader), pucChunk, sizeof(xHeader));
	Kelvo_BE_Cursor xChunk(pucChunk + ID_SIZE, uChunkSize - ID_SIZE);
	if (Project_LoadFromBuffer(&xHeader, xChunk, xSource))
		return true;
	char acName[5];
	Kelvo_ChunkName(xHeader.ID, acName);
	Kelvo_LogLoadFault(LOG_SOURCE, uOffset, "chunk %s is known neither to the engine nor to the game", acName);
	return false;
}
