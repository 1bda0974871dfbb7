/*
 * Lets a level record of the boss's classification become a live server object: the registered row
 * calls the creator, which constructs the boss and has it read its own record from the same
 * cursor. Everything else about it comes from its base classes.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Morvantides.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"

namespace
{
Kelvo_Entity_Server* CreateMorvantides(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_Morvantides::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_Morvantides::CLASSIFICATION,
							  CreateMorvantides);

// The first two initialisers name virtual bases, which C++ has the most derived class construct;
// the arguments the floating boss passes to them are ignored here.
Vand_ServerActor_Morvantides::Vand_ServerActor_Morvantides(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_FloatingBoss(uGuid, CLASSIFICATION, kuAnimTable)
{
}

Vand_ServerActor_Morvantides::~Vand_ServerActor_Morvantides() = default;

Kelvo_Entity_Server* Vand_ServerActor_Morvantides::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxBoss = new Vand_ServerActor_Morvantides(rxData.GetGuid());
	pxBoss->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxBoss;
}
