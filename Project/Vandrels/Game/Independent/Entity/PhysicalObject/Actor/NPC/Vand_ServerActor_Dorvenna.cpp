/*
 * Builds the dragon from a chunk record on the floating boss base and chooses her flinch move. The
 * choice depends on the damage type and, for one type, on the behaviour at the front of her
 * brain's list.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Dorvenna.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
Kelvo_Entity_Server* CreateDorvenna(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_Dorvenna::CreateFromChunkBuffer(rxData); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_Dorvenna::CLASSIFICATION, CreateDorvenna);

Vand_ServerActor_Dorvenna::Vand_ServerActor_Dorvenna(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_FloatingBoss(uGuid, CLASSIFICATION, kuAnimTable)
{
}

Vand_ServerActor_Dorvenna::~Vand_ServerActor_Dorvenna() = default;

Kelvo_Entity_Server* Vand_ServerActor_Dorvenna::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxDragon = new Vand_ServerActor_Dorvenna(rxData.GetGuid());
	pxDragon->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxDragon;
}

u32 Vand_ServerActor_Dorvenna::ChooseDamageFlinchMove(const Vand_Msg_Damage* pxMsg)
{
	// A missing message counts as VAND_DT_NORMAL, which has no case of its own and so ends in the
	// default with 0, no flinch.
	switch (pxMsg ? u32(pxMsg->m_eType) : u32(VAND_DT_NORMAL))
	{
	case VAND_DT_GUMMI:
	{
		// Flying a gamescene's course she is knocked along it; hovering she is knocked aside.
		const Quor_Behaviour* pxTop = m_pxBrain ? m_pxBrain->m_pxFirstBehaviour : nullptr;
		// Only the first behaviour is looked at: a gamescene further down the list still gives the
		// hover move, as does having no brain or no behaviour.
		if (pxTop && pxTop->GetType() == Quor_Behaviour::TYPE_GAMESCENE)
			return Kelvo_GetHashID("Vand_NPC_Move_FlyDamageMedium");
		return Kelvo_GetHashID("Vand_NPC_Move_HoverDamageMedium");
	}
	case VAND_DT_TOVIKBALL:
		return Kelvo_GetHashID("Vand_NPC_Move_HoverDamageHeavy");
	default:
		return 0;
	}
}
