/*
 * Turns the build flag into the animation the owner gives for building with its tool.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobBuild.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

Vand_NPC_Move_MobBuild::Vand_NPC_Move_MobBuild(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_MobBuild"))
{
}

bool Vand_NPC_Move_MobBuild::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const auto* pxNPC = dynamic_cast<const Vand_ClientActor_NPC*>(GetOwner());
	if (!pxNPC || !(pxNPC->m_uCodeAnimFlags & kuCodeAnimFlag) || !Vand_Move::ShouldStart(pxMsg))
		return false;
	// Set only after the checks have passed, so a refused start leaves the ID alone; it is asked
	// for again at each start.
	m_uAnimID = pxNPC->GetAnimIDForWeapon(Vand_ClientActor_NPC::MAT_TOOL_BUILD);
	return true;
}
