/*
 * Gives the shared dazed flinch an ID hashed from this move's name; the constructor sets nothing
 * else.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_FlyDamageMedium.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_NPC_Move_FlyDamageMedium::Vand_NPC_Move_FlyDamageMedium(Vand_Movement_System* pxParent)
	: Vand_NPC_Move_DazedFlinch(pxParent, Kelvo_GetHashID("Vand_NPC_Move_FlyDamageMedium"))
{
}
