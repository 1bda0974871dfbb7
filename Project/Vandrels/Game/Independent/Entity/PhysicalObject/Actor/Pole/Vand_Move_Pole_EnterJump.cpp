/*
 * Sets up the jump catch by giving the ground grab its own move ID and replacing animation 91, set
 * by the base constructor, with 92.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterJump.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_Move_Pole_EnterJump::Vand_Move_Pole_EnterJump(Vand_Movement_System* pxParent)
	: Vand_Move_Pole_EnterBottom(pxParent, Kelvo_GetHashID("Vand_Move_PoleEnterJump"))
{
	m_uAnimID = 92;
}
