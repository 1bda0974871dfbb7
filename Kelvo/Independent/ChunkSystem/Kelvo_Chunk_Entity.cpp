#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Entity, KELVO_CHUNK_ENTITY);
KELVO_REGISTER_CHUNK_READING_NOTHING(Kelvo_Chunk_Entity_ToolsData, KELVO_CHUNK_ENTITY_TOOLSDATA);

Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator> Kelvo_Chunk_Entity::s_xServerCreators;
Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ClientCreator> Kelvo_Chunk_Entity::s_xClientCreators;

bool Kelvo_Chunk_Entity_ToolsData::Process(int) const { return false; }

namespace
{
// Whether a live entity of the GUID blocks this side: it does unless it allows overwriting and is of
// the chunk's classification. GUID 999 finds none.
template <class T> bool IsBlocked(const Kelvo_Combined_List<T>& rxList, u32 uGuid, u16 usClassification)
{
	if (uGuid == Kelvo_Entity::NO_GUID)
		return false;
	const T* pxLive = rxList.Find(uGuid, [](const T& rxEntity) { return !rxEntity.IsReadyToBeDestroyed(); });
	return pxLive && !(pxLive->AllowOverwriteOnLoad() && pxLive->GetClassification() == usClassification);
}
} // namespace

[[gnu::always_inline]] inline bool Kelvo_Chunk_Entity::Make(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource) const
{
	const u32 uGuid = Guid;
	const u32 uSize = u32(rxData.Remaining());
	const u8* pucBuffer = rxData.Take(uSize);
	if (uGuid >= Kelvo_Entity_System::FIRST_GAME_CREATED_GUID)
		Kelvo_Entity_System::RegisterGameCreatedGuid(uGuid);
	const bool bServerRuns = Kelvo_Network::s_pfnProject_ServerMessageHandler != nullptr;
	if (bServerRuns && !(Flags & FLAG_NO_SERVER))
		ProcessServer(pucBuffer, uSize, rxSource);
	if (!bServerRuns && Classification == CLASSIFICATION_RESENT_TO_GAME)
	{
		Kelvo_Entity_ChunkData xData(uGuid, Classification, pucBuffer, uSize, rxSource);
		Project_Process(xData);
		RefuseHalfMade(xData, uSize);
	}
	if (Kelvo_Network::s_pfnProject_ClientMessageHandler && !(Flags & FLAG_SERVER_ONLY))
		ProcessClient(pucBuffer, uSize, rxSource);
	return true;
}

bool Kelvo_Chunk_Entity::Process(Kelvo_BE_Cursor& rxData) const
{
	return Process(rxData, Kelvo_ChunkSource::Unnamed());
}

bool Kelvo_Chunk_Entity::Process(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource) const
{
	return Make(rxData, rxSource);
}

// The header has just been read: the chunk starts that far before the file's position. The source
// borrows the file's name, which lives while this reader runs; a creator that keeps it copies it.
bool Kelvo_Chunk_Entity::Process(int iFileHandle) const
{
	const Kelvo_ChunkSource xSource = Kelvo_ChunkSource::Borrowing(
		Kelvo_FileAccess::GetFilename(iFileHandle), Kelvo_FileAccess::GetFilePosition(iFileHandle) - HEADER_SIZE);
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, HEADER_SIZE);
	if (xBody.IsValid())
	{
		Kelvo_BE_Cursor xData = xBody.GetCursor();
		Make(xData, xSource);
	}
	return true;
}

void Kelvo_Chunk_Entity::ProcessServer(const u8* pucBuffer, u32 uSize, const Kelvo_ChunkSource& rxSource) const
{
	if (IsBlocked(Kelvo_Entity_Server::s_xList, Guid, Classification))
		return;
	Kelvo_Entity_ChunkData xData(Guid, Classification, pucBuffer, uSize, rxSource);
	if (!Project_Process(xData) && Classification <= LAST_ENGINE_CLASSIFICATION)
	{
		if (ServerCreator pfnCreate = s_xServerCreators.Get(Classification))
			xData.SetCreated(pfnCreate(xData));
	}
	RefuseHalfMade(xData, uSize);
}

// A client made with no GUID of its own takes the chunk's GUID only while being made here.
void Kelvo_Chunk_Entity::ProcessClient(const u8* pucBuffer, u32 uSize, const Kelvo_ChunkSource& rxSource) const
{
	if (IsBlocked(Kelvo_Entity_Client::s_xList, Guid, Classification))
		return;
	Kelvo_Entity_ChunkData xData(Guid, Classification, pucBuffer, uSize, rxSource);
	if (!Project_ProcessClientEntities(xData))
	{
		if (ClientCreator pfnCreate = s_xClientCreators.Get(Classification))
			xData.SetCreated(pfnCreate(xData));
	}
	Kelvo_Entity_System::NextClientGuid = Kelvo_Entity::NO_GUID;
	RefuseHalfMade(xData, uSize);
}

void Kelvo_Chunk_Entity::RefuseHalfMade(Kelvo_Entity_ChunkData& rxData, u32 uSize) const
{
	if (!rxData.Failed() || !rxData.GetCreated())
		return;
	delete rxData.GetCreated();
	rxData.SetCreated(nullptr);
	rxData.GetSource().LogRefusal(
		"Entity chunk of GUID %u, classification 0x%04x refused: its data reads past its %u bytes or holds a bad value",
		u32(Guid), u32(Classification), uSize);
}

namespace
{
// The header in place at the start of a reserved chunk.
void PutHeader(char* pcChunk, const Kelvo_Entity_Server& rxEntity, u32 uSize)
{
	Kelvo_Chunk_Entity xHeader;
	std::memset(static_cast<void*>(&xHeader), 0, sizeof(xHeader));
	xHeader.ID = KELVO_CHUNK_ENTITY;
	xHeader.Size = uSize;
	xHeader.Version = 0;
	xHeader.Flags = rxEntity.IsChunkBufferServerOnly() ? Kelvo_Chunk_Entity::FLAG_SERVER_ONLY : 0;
	xHeader.Guid = rxEntity.GetGuid();
	xHeader.Classification = rxEntity.GetClassification();
	std::memcpy(pcChunk, &xHeader, sizeof(xHeader));
}

// Entities that fill a chunk buffer write it into a scratch copy first, zeroed as far as the size
// they answered and with room to spare past it: one that writes more than it said is found before
// anything reaches the block, its save is refused with a line in the load log, and the block holds
// only whole chunks. A class may write fewer bytes than its size answer; the rest of its buffer is
// zeros. The scratch space is kept from one entity to the next (saves run on the main thread alone).
constexpr size_t OVERRUN_ROOM = 4096;

char* Scratch(size_t uBytes)
{
	static std::vector<char> s_acScratch;
	if (s_acScratch.size() < uBytes)
		s_acScratch.resize(uBytes);
	return s_acScratch.data();
}

void CreateFromChunkBuffer(Kelvo_Entity_Server& rxEntity, Kelvo_ProtoSaveBlock& rxBlock)
{
	const u32 uBufferSize = rxEntity.GetChunkBufferSize();
	const u32 uSpace = std::min(rxBlock.GetSpaceLeft(), 0x7FFFFFFFu);
	if (uBufferSize == 0 || uSpace < Kelvo_Chunk_Entity::HEADER_SIZE || uBufferSize > uSpace - Kelvo_Chunk_Entity::HEADER_SIZE)
		return; // nothing is written into a block too full for it
	char* const pcScratch = Scratch(size_t(uBufferSize) * 2 + OVERRUN_ROOM);
	std::memset(pcScratch, 0, uBufferSize);
	char* pcCursor = pcScratch;
	rxEntity.FillInChunkBuffer(pcCursor);
	if (pcCursor < pcScratch || pcCursor > pcScratch + uBufferSize)
	{
		Kelvo_LoadRefusal::Log("Entity of GUID %u, classification 0x%04x not saved: it wrote %d bytes into its chunk "
							   "buffer of %u\n",
							   rxEntity.GetGuid(), u32(rxEntity.GetClassification()), int(pcCursor - pcScratch), uBufferSize);
		return;
	}
	const u32 uSize = uBufferSize + Kelvo_Chunk_Entity::HEADER_SIZE;
	char* pcChunk = rxBlock.GetAccessPointer(int(uSize));
	if (!pcChunk)
		return;
	PutHeader(pcChunk, rxEntity, uSize);
	std::memcpy(pcChunk + Kelvo_Chunk_Entity::HEADER_SIZE, pcScratch, uBufferSize);
}

// Entities that write a stream: the chunk written through the block's stream, its size patched.
void CreateFromChunkStream(const Kelvo_Entity_Server& rxEntity, Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_ENTITY, 0,
							 rxEntity.IsChunkBufferServerOnly() ? Kelvo_Chunk_Entity::FLAG_SERVER_ONLY : 0);
	xStream << rxEntity.GetGuid() << rxEntity.GetClassification();
	xStream.WritePadding(2, 0);
	rxEntity.WriteToChunkStream(xStream);
	xStream.WriteChunk_End();
}
} // namespace

void Kelvo_Chunk_Entity::Create(Kelvo_Entity_Server* pxEntity, Kelvo_ProtoSaveBlock& rxBlock)
{
	if (!pxEntity || !pxEntity->CanBeSavedToChunk())
		return;
	if (pxEntity->IsFilledFromChunkBuffer())
		CreateFromChunkBuffer(*pxEntity, rxBlock);
	else
		CreateFromChunkStream(*pxEntity, rxBlock);
}
