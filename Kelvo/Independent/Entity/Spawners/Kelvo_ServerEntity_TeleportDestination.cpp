/*
 * Builds the server entity for a teleport destination from chunk data and keeps the instances
 * findable by GUID. The registered creator makes the object first and then fills it from the
 * stream, while the constructor and destructor keep the shared list in step with its lifetime.
 * Reading and writing must keep the same field order, version word first.
 */
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_TeleportDestination.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"

namespace
{
Kelvo_Entity_Server* CreateTeleportDestination(Kelvo_Entity_ChunkData& rxData)
{
	Kelvo_ServerEntity_TeleportDestination* pxDestination = Kelvo_ServerEntity_TeleportDestination::Create(rxData.GetGuid());
	if (pxDestination)
		pxDestination->ReadFromChunkStream(rxData.Stream());
	return pxDestination;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_TeleportDestination::CLASSIFICATION,
							  CreateTeleportDestination);

Kelvo_Hashed_List<Kelvo_ServerEntity_TeleportDestination> Kelvo_ServerEntity_TeleportDestination::s_xList(kuHashSize);

Kelvo_ServerEntity_TeleportDestination* Kelvo_ServerEntity_TeleportDestination::Create(u32 uGuid)
{
	return new Kelvo_ServerEntity_TeleportDestination(uGuid);
}

Kelvo_ServerEntity_TeleportDestination::Kelvo_ServerEntity_TeleportDestination(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
	s_xList.Add(this);
}

// Takes the entity out of the list as it dies, so that a lookup cannot return a pointer to a
// deleted object.
Kelvo_ServerEntity_TeleportDestination::~Kelvo_ServerEntity_TeleportDestination() { s_xList.Remove(this); }

Kelvo_ServerEntity_TeleportDestination* Kelvo_ServerEntity_TeleportDestination::FindDestination(u32 uGuid)
{
	return Kelvo_ServerEntity_Node::FindLive(s_xList, uGuid);
}

void Kelvo_ServerEntity_TeleportDestination::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	// With any other version the position and orientation keep the values they had, and nothing
	// after the version word is read.
	if (uVersion == 0)
		rxStream >> m_xPosition >> m_xOrientation;
}

void Kelvo_ServerEntity_TeleportDestination::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << u32(0) << m_xPosition << m_xOrientation;
}
