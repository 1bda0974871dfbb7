/*
 * Keeps two saves of the running level in memory, one from its start and one from mid-level, and
 * restores from either. DoSave fills a block and notes the kind of restore it wants; DoLoad and
 * DoRestoreCheckpoint follow that note, either through the engine's whole-level load and then
 * teleports, or through a walk over the block's chunks. Flash reads and writes are passed to the
 * profile storage with one of the same blocks, so Initialise has to run first.
 */
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_LoadSave_Header.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"

Kelvo_StaticSaveBlock* Vand_LoadAndSave::s_pxMainSaveBlock = nullptr;
Kelvo_StaticSaveBlock* Vand_LoadAndSave::s_pxMidLevelSaveBlock = nullptr;
bool Vand_LoadAndSave::s_bHasMidLevelSave = false;
bool Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = false;
bool Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = false;
char Vand_LoadAndSave::s_szLevelFileName[kuLevelFileNameSize] = {};

namespace
{
typedef Vand_PlayerProfileLoadAndSave Storage;
// The chunks begin after this many bytes, so the first chunk's ID is read at offset 8 and its Size
// at offset 12.
constexpr u32 kuBlockHeaderSize = 8;

// An empty save: the engine header, then the terminator.
void CreateBlock(Kelvo_StaticSaveBlock*& rpxBlock)
{
	if (rpxBlock)
		return;
	rpxBlock = new Kelvo_StaticSaveBlock(Vand_LoadAndSave::kuSaveBlockSize);
	rpxBlock->Clear(true);
	rpxBlock->AddKelvoTerminator();
}

// The block a mid-level operation uses when there is a mid-level save, else the level-start block.
Kelvo_StaticSaveBlock* CurrentBlock()
{
	// The flag decides as well as the pointer, since an old mid-level save stays in memory after a
	// level start has cleared the flag. Null only when the level-start block is missing.
	return Vand_LoadAndSave::s_bHasMidLevelSave && Vand_LoadAndSave::s_pxMidLevelSaveBlock
			   ? Vand_LoadAndSave::s_pxMidLevelSaveBlock
			   : Vand_LoadAndSave::s_pxMainSaveBlock;
}

const u8* Data(const Kelvo_ProtoSaveBlock& rxBlock) { return reinterpret_cast<const u8*>(rxBlock.GetStart()); }

// The checked block's chunk at the offset: its header copied out, its body as a stream.
struct CheckedChunk
{
	// Size counts the chunk's own header, so the body is Size less STANDARD_SIZE. A smaller Size
	// would wrap round to a huge length, which is why the block must have passed CheckSaveData
	// before one of these is made.
	CheckedChunk(const u8* pucBlock, u32 uOffset)
		: m_xBody(pucBlock + uOffset + Kelvo_Chunk_Header::STANDARD_SIZE,
				  Kelvo_Endian::Load<u32>(pucBlock + uOffset + 4) - Kelvo_Chunk_Header::STANDARD_SIZE),
		  m_xStream(m_xBody)
	{
		std::memcpy(static_cast<void*>(&m_xHeader), pucBlock + uOffset, sizeof(m_xHeader));
	}
	Kelvo_Chunk_Header m_xHeader;
	// Declared before m_xStream, because members are initialised in this order and the stream is
	// built on this cursor.
	Kelvo_BE_Cursor m_xBody;
	Kelvo_Chunk_ChunkBuffer_Stream m_xStream;
};
} // namespace

void Vand_LoadAndSave::Initialise()
{
	CreateBlock(s_pxMainSaveBlock);
	CreateBlock(s_pxMidLevelSaveBlock);
	s_bHasMidLevelSave = false;
	Storage::Initialise();
}

void Vand_LoadAndSave::Shutdown()
{
	Storage::Shutdown();
	delete s_pxMainSaveBlock;
	s_pxMainSaveBlock = nullptr;
	delete s_pxMidLevelSaveBlock;
	s_pxMidLevelSaveBlock = nullptr;
	s_bHasMidLevelSave = false;
}

// While a save read from flash memory waits to be applied, a level-start save does not hide it.
void Vand_LoadAndSave::DoSave(bool bMidLevel, bool bToCheckpoint)
{
	if (!s_pxMainSaveBlock || !s_pxMidLevelSaveBlock)
		return;
	if (bMidLevel && Vand_Settings::IsMiniGame())
		return;
	s_bSaveReturnsToCheckpoint = bToCheckpoint;
	Vand_Game_Core::SaveToBlock(bMidLevel ? s_pxMidLevelSaveBlock : s_pxMainSaveBlock);
	// A level-start save clears the flag, so that CurrentBlock no longer picks an older mid-level
	// save although its bytes remain.
	if (!s_bIsLoadingSavedCheckpoint)
		s_bHasMidLevelSave = bMidLevel;
}

void Vand_LoadAndSave::DoLoad(bool bMidLevel)
{
	if (!s_pxMainSaveBlock)
		return;
	if (bMidLevel && Vand_Settings::IsMiniGame())
		return;
	const Kelvo_StaticSaveBlock& rxBlock = bMidLevel ? *CurrentBlock() : *s_pxMainSaveBlock;
	if (s_bSaveReturnsToCheckpoint)
		DoCheckpointLoad(rxBlock);
	else
		DoNonCheckpointLoad(rxBlock);
}

void Vand_LoadAndSave::DoRestoreCheckpoint()
{
	// s_bHasMidLevelSave is not asked: the waiting flag itself says that a save read from flash
	// lies in the mid-level block. A slot index of -1 means that no profile is in use.
	if (s_bIsLoadingSavedCheckpoint && s_pxMidLevelSaveBlock && Storage::s_iProfileSlotIndex != -1 &&
		!Vand_Settings::IsMiniGame())
	{
		Vand_Game_Core::SetLoadingCheckpointData(true);
		if (s_bSaveReturnsToCheckpoint)
			DoCheckpointLoad(*s_pxMidLevelSaveBlock);
		else
			DoNonCheckpointLoad(*s_pxMidLevelSaveBlock);
		Vand_Game_Core::SetLoadingCheckpointData(false);
	}
	// Cleared even when nothing was applied; otherwise DoSave would go on leaving
	// s_bHasMidLevelSave alone.
	s_bIsLoadingSavedCheckpoint = false;
}

void Vand_LoadAndSave::DoCheckpointLoad(const Kelvo_ProtoSaveBlock& rxBlock)
{
	// Players are sent only after a load that succeeded, since their respawn guids and the points
	// are looked up in the entities as they stand after it.
	if (Vand_Game_Core::LoadFromBlock(&rxBlock))
		SendPlayersToRespawnPoints();
}

// The walk holds the players' list, so that a character removed meanwhile stays until it ends.
void Vand_LoadAndSave::SendPlayersToRespawnPoints()
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_Player* pxPlayer = xIt.GetCurrent();
		const Vand_ServerEntity_Respawn* pxRespawn = Vand_ServerEntity_Respawn::FindRespawnPoint(pxPlayer->m_uRespawnGuid);
		if (!pxRespawn)
			continue;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_ServerEntity_PhysicalObject::MSG_TELEPORT,
															sizeof(Kelvo_MsgData_PhysicalObject_Teleport), 0, nullptr);
		if (!pxMsg)
			continue;
		Kelvo_MsgData_PhysicalObject_Teleport* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_PhysicalObject_Teleport>();
		pxData->m_xPosition.Set(pxRespawn->m_xPosition);
		pxData->m_xOrientation.Set(Kelvo_Quat(pxRespawn->m_xOrientation));
		pxMsg->SetFromGuid(0);
		pxMsg->SetToGuid(pxPlayer->GetGuid());
		Kelvo_Network::Send(pxMsg, true, true);
	}
}

// The block is checked whole first: a save read from flash memory whose chunk sizes or terminator are
// wrong is not read at all.
void Vand_LoadAndSave::DoNonCheckpointLoad(const Kelvo_ProtoSaveBlock& rxBlock)
{
	const u8* pucBlock = Data(rxBlock);
	if (!Kelvo_LoadAndSave::CheckSaveData(pucBlock, rxBlock.GetSpaceUsed()))
		return;
	// ID 0 is the terminator. Each step adds the chunk's Size, header included: a first chunk of
	// Size 40 at offset 8 puts the next at 48. How far a reader got makes no difference. A Size of
	// 0 would never end the walk, so the check must come first.
	for (u32 uOffset = kuBlockHeaderSize; Kelvo_Endian::Load<u32>(pucBlock + uOffset) != 0;)
	{
		CheckedChunk xChunk(pucBlock, uOffset);
		Vand_ChunkLoading_System::ReadSaveChunk(xChunk.m_xHeader, xChunk.m_xStream);
		uOffset += xChunk.m_xHeader.Size;
	}
}

bool Vand_LoadAndSave::GameLoadedCallback(Kelvo_StaticSaveBlock& rxBlock)
{
	// The header can refuse the save before any progress is read. The walk then starts from the
	// first chunk again.
	if (!RestoreHeader(rxBlock))
		return false;
	DoNonCheckpointLoad(rxBlock);
	return true;
}

bool Vand_LoadAndSave::RestoreHeader(Kelvo_StaticSaveBlock& rxBlock)
{
	const u8* pucBlock = Data(rxBlock);
	if (!Kelvo_LoadAndSave::CheckSaveData(pucBlock, rxBlock.GetSpaceUsed()))
		return false;
	const u32 uFirstID = Kelvo_Endian::Load<u32>(pucBlock + kuBlockHeaderSize);
	// The terminator directly after the block header: an empty save, as CreateBlock makes it.
	if (uFirstID == 0)
		return true;
	if (uFirstID != VAND_CHUNK_LOADSAVEHEADER)
	{
		char acName[5];
		Kelvo_ChunkName(uFirstID, acName);
		Kelvo_LogLoadFault("save block", kuBlockHeaderSize, "the first chunk is %s, not the header chunk lshd", acName);
		return false;
	}
	CheckedChunk xChunk(pucBlock, kuBlockHeaderSize);
	Vand_Chunk_LoadSave_Header xHeader;
	static_cast<Kelvo_Chunk_Header&>(xHeader) = xChunk.m_xHeader;
	// A failed read counts only when the version is the current one; a header of another version
	// is let through, and GameLoadedCallback still goes on to the progress chunks.
	return xHeader.ReadFromChunkStream(xChunk.m_xStream) || xHeader.Version != Vand_Chunk_LoadSave_Header::kiVersion;
}

bool Vand_LoadAndSave::LoadDataValidationFunction(const void* pData, u32 uSize, u32)
{
	return Kelvo_LoadAndSave::CheckSaveData(pData, uSize);
}

void Vand_LoadAndSave::DoMemCardStartup()
{
	// While this is -1, DoRestoreCheckpoint applies nothing. It is reset even when there is no
	// block to start up with.
	Storage::s_iProfileSlotIndex = -1;
	if (s_pxMidLevelSaveBlock)
		Storage::Startup(*s_pxMidLevelSaveBlock);
}

void Vand_LoadAndSave::DoMemCardSave()
{
	if (const Kelvo_StaticSaveBlock* pxBlock = CurrentBlock())
		Storage::ManualSave(*pxBlock);
}

void Vand_LoadAndSave::DoMemCardAutosave()
{
	if (const Kelvo_StaticSaveBlock* pxBlock = CurrentBlock())
		Storage::Autosave(*pxBlock);
}

void Vand_LoadAndSave::DoMemCardLoad()
{
	// The storage is given the mid-level block to read into, so the level-start save is not the
	// one replaced.
	if (s_pxMidLevelSaveBlock)
		Storage::Load(*s_pxMidLevelSaveBlock);
}

void Vand_LoadAndSave::DoMemCardDelete() { Storage::Delete(); }

void Vand_LoadAndSave::DoMemCardGetDirectory()
{
	if (s_pxMidLevelSaveBlock)
		Storage::GetDirectory(*s_pxMidLevelSaveBlock);
}

void Vand_LoadAndSave::SetLevelFileName(const char* szName)
{
	Kelvo_PrintfToBfr(s_szLevelFileName, "%s", kuLevelFileNameSize, true, szName ? szName : "");
}

bool Vand_LoadAndSave::IsBusy() { return Storage::s_eResult == VAND_LOADSAVE_IN_PROGRESS; }
u32 Vand_LoadAndSave::GetLoadSaveOperationState() { return Storage::s_bLoadSaveOperationState; }
