/*
 * Builds the server half of a camera volume and keeps its chunk record in step with the client
 * half. Reading skips the game's settings, while sizing and writing fetch them from the client
 * entity of the same GUID. Without such an entity both fall back to the V0 record.
 */
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ServerEntity_CameraVolume.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"

namespace
{
Kelvo_Entity_Server* CreateCameraVolume(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_CameraVolume::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_CameraVolume::CLASSIFICATION,
							  CreateCameraVolume);

Kelvo_Entity_Server* Vand_ServerEntity_CameraVolume::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxVolume = new Vand_ServerEntity_CameraVolume(rxData.GetGuid());
	pxVolume->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxVolume;
}

void Vand_ServerEntity_CameraVolume::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_ServerEntity_CameraVolume::InitialiseFromChunkBuffer(rxCursor);
	// The settings must still be stepped over, or whatever reads this cursor next would start in
	// the middle of them.
	Vand_CameraVolumeData::SkipChunk(rxCursor);
}

// A twin of the engine's own class (a test's) has no settings to write.
const Vand_ClientEntity_CameraVolume* Vand_ServerEntity_CameraVolume::Twin() const
{
	if (GetGuid() == NO_GUID)
		return nullptr;
	// The cast gives null both when no live entity has the GUID and when the one found is not of
	// the game's class.
	return dynamic_cast<const Vand_ClientEntity_CameraVolume*>(Kelvo_ClientEntity_CameraVolume::FindLive(GetGuid()));
}

// Must agree with what FillInChunkBuffer writes. Both choose the record through Twin(), so the
// twin should not appear or vanish between sizing and filling.
u32 Vand_ServerEntity_CameraVolume::GetChunkBufferSize()
{
	const Vand_ClientEntity_CameraVolume* pxTwin = Twin();
	return Kelvo_ServerEntity_CameraVolume::GetChunkBufferSize() +
		   (pxTwin ? pxTwin->m_xProperty.GetChunkBufferSize() : Vand_CameraVolumeData::GetChunkBufferSize_V0());
}

void Vand_ServerEntity_CameraVolume::FillInChunkBuffer(char*& rpcCursor)
{
	// The engine's part goes first, in the order in which InitialiseFromChunkBuffer reads it.
	Kelvo_ServerEntity_CameraVolume::FillInChunkBuffer(rpcCursor);
	if (const Vand_ClientEntity_CameraVolume* pxTwin = Twin())
		pxTwin->m_xProperty.FillInChunkBuffer(rpcCursor);
	else
		Vand_CameraVolumeData::FillInChunkBuffer_V0(rpcCursor);
}
