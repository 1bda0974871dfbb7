/*
 * Lets an actor leave a pole at its lower end, testing height and stick first so that the ray is
 * cast only when both already allow the drop.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_ExitBottom.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_Move_Pole_ExitBottom::Vand_Move_Pole_ExitBottom(Vand_Movement_System* pxParent)
	: Vand_Move_Pole(pxParent, Kelvo_GetHashID("Vand_Move_PoleExitBottom"))
{
	m_uAnimID = 93;
	SetMoveFlag(kuSetYOrientOnFinish, true);
	SetAttractorMoveFlag(kuCorrectToAttractorLine, false);
}

bool Vand_Move_Pole_ExitBottom::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Pole::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// Y grows downwards, so a value below the limit means the owner is still too high on the pole.
	if (!pxOwner || GetOwnerY() < m_fLowerHeightLimit || GetStick() != STICK_DOWN)
		return false;
	Kelvo_LOS_InputData xRay;
	xRay.Initialise(pxOwner->GetCurrentPosition(), Kelvo_Vector_3(0.0f, 1.0f, 0.0f), 999, kfGroundRange);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEnvironment(&xRay);
	// No result at all counts as no ground, and the owner stays on the pole.
	return pxHit && pxHit->m_bHitEnvironment;
}
