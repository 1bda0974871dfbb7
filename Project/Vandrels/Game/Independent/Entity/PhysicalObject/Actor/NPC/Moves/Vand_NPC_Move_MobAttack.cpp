/*
 * Turns the attack flag into a weapon animation, chosen in ShouldStart once the owner, the flag
 * and the base rule have all agreed.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobAttack.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

Vand_NPC_Move_MobAttack::Vand_NPC_Move_MobAttack(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_MobAttack"))
{
}

bool Vand_NPC_Move_MobAttack::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const auto* pxNPC = dynamic_cast<const Vand_ClientActor_NPC*>(GetOwner());
	if (!pxNPC || !(pxNPC->m_uCodeAnimFlags & kuCodeAnimFlag) || !Vand_Move::ShouldStart(pxMsg))
		return false;
	// In the mob the request alone decides, so a member with a ranged weapon but no ranged request
	// uses the hand weapon's attack.
	const bool bRanged = pxNPC->HasActorFlag(Vand_ClientEntity_Actor::kuIsInMob)
							 ? pxNPC->IsMobRequested(Vand_ClientActor_NPC::kuMobRangedAttackRequested)
							 : pxNPC->m_uRangedWeapon != 0;
	m_uAnimID = pxNPC->GetAnimIDForWeapon(bRanged ? Vand_ClientActor_NPC::MAT_RANGED_ATTACK : Vand_ClientActor_NPC::MAT_WEAPON_ATTACK);
	return true;
}
