/*
 * Supplies a classification and an animation table to the floating boss base and registers the
 * creator that builds the character from a chunk record.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Castwell.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"

namespace
{
Kelvo_Entity_Server* CreateCastwell(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_Castwell::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_Castwell::CLASSIFICATION,
							  CreateCastwell);

// The entity and physical object are virtual bases, which the most derived constructor
// initialises; the values FloatingBoss lists for them are not used here.
Vand_ServerActor_Castwell::Vand_ServerActor_Castwell(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1),
	  Vand_ServerActor_FloatingBoss(uGuid, CLASSIFICATION, kuAnimTable)
{
}

Vand_ServerActor_Castwell::~Vand_ServerActor_Castwell() = default;

Kelvo_Entity_Server* Vand_ServerActor_Castwell::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxCastwell = new Vand_ServerActor_Castwell(rxData.GetGuid());
	pxCastwell->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxCastwell;
}
