/*
 * Gives the landing its ID and animation and leaves the base move's flags as they are.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Land.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_NPC_Move_Land::Vand_NPC_Move_Land(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_NPC_Move_Land"))
{
	m_uAnimID = kuAnim;
}
