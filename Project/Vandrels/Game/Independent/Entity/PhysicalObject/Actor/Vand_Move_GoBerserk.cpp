/*
 * Registers the move under its name hash with its animation; the base does the rest.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_GoBerserk.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_Move_GoBerserk::Vand_Move_GoBerserk(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_GoBerserk"))
{
	m_uAnimID = kuAnim;
}
