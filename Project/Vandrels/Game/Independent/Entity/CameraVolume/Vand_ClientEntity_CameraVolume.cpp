/*
 * Builds the client half of a camera volume from level data and decides whether it counts for a
 * position. The registered creator hands the chunk cursor to the constructor, which lets the
 * engine class read first and then reads the game's settings. Those settings can later veto a hit
 * that the engine's test has accepted.
 */
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

namespace
{
Kelvo_Entity_Client* CreateCameraVolume(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ClientEntity_CameraVolume::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectClientCreators, Vand_ClientEntity_CameraVolume::CLASSIFICATION,
							  CreateCameraVolume);

Vand_ClientEntity_CameraVolume::Vand_ClientEntity_CameraVolume(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ClientEntity_CameraVolume(uGuid, rxCursor)
{
	m_xProperty.InitialiseFromChunkBuffer(rxCursor);
}

Kelvo_Entity_Client* Vand_ClientEntity_CameraVolume::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	return new Vand_ClientEntity_CameraVolume(rxData.GetGuid(), rxData.Cursor());
}

bool Vand_ClientEntity_CameraVolume::CheckVolume(const Kelvo_Vector_3& xPosition, s32& riPriority, u32 uGuidRequesting) const
{
	// Kept because the engine's test may change the priority before the target is known to exist.
	// If 3 came in and the test made it 7, a missing target puts 3 back.
	const s32 iPriority = riPriority;
	if (!Kelvo_ClientEntity_CameraVolume::CheckVolume(xPosition, riPriority, uGuidRequesting))
		return false;
	if (!(m_xProperty.m_xShared.m_uFlags & ChunkData_Shared::kuOwnTarget))
		return true;
	const u32 uTarget = m_xProperty.m_xShared.m_uTarget;
	// Looked up at each test, so the volume starts or stops counting as the target entity comes
	// and goes.
	if (uTarget != NO_GUID && Kelvo_Entity_Client::s_xList.Find(uTarget))
		return true;
	riPriority = iPriority;
	return false;
}
