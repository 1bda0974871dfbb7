/*
 * Puts a version word and a GUID registry around the engine's start point, which reads and writes
 * all the rest of the record. A point is in the registry from its constructor to its destructor,
 * and that is where FindRespawnPoint searches.
 */
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"

namespace
{
Kelvo_Entity_Server* CreateRespawn(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_Respawn::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Respawn::CLASSIFICATION,
							  CreateRespawn);

Kelvo_Hashed_List<Vand_ServerEntity_Respawn> Vand_ServerEntity_Respawn::s_xList(Vand_ServerEntity_Respawn::kuHashSize);

Vand_ServerEntity_Respawn::Vand_ServerEntity_Respawn(u32 uGuid) : Kelvo_ServerEntity_StartPoint(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Respawn::~Vand_ServerEntity_Respawn() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_Respawn::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxRespawn = new Vand_ServerEntity_Respawn(rxData.GetGuid());
	pxRespawn->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxRespawn;
}

Vand_ServerEntity_Respawn* Vand_ServerEntity_Respawn::FindRespawnPoint(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// A point waiting for destruction is still listed until its destructor runs, so it is filtered
	// out here.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Respawn& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ServerEntity_Respawn::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The value is dropped but the read is needed: it moves the cursor past the word, and without
	// it the engine's part would start four bytes early.
	rxCursor.ReadU32();
	Kelvo_ServerEntity_StartPoint::InitialiseFromChunkBuffer(rxCursor);
}

void Vand_ServerEntity_Respawn::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuGameVersion;
	Kelvo_ServerEntity_StartPoint::WriteToChunkStream(rxStream);
}
