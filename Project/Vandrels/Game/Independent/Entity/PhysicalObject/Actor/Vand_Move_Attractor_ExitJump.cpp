/*
 * Decides whether a player's jump request may leave the current move, and sets the take-off
 * direction on the player in the same step. All of this happens in ShouldStart, which is therefore
 * no mere query: a true answer has already changed the player's air control and heading.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor_ExitJump.h"

#include <cmath>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_Attractor_ExitJump::Vand_Move_Attractor_ExitJump(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_Attractor_ExitJump"))
{
	SetMoveFlag(kuIgnoreGravity | kuResetPosing, true);
}

bool Vand_Move_Attractor_ExitJump::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxPlayer || !pxPlayer->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested))
		return false;
	bool bJumpingUp = pxPlayer->m_xMovementStickDirection.y >= kfJumpUpStick;
	const f32 fHeading = GetOwnerHeading();
	// Flat direction as (X, Z): heading 0 gives (0, 1), a quarter turn gives (1, 0).
	Kelvo_Vector_2 xDirection(std::sin(fHeading), std::cos(fHeading));
	if (!bJumpingUp)
		xDirection = -xDirection;
	else if (const auto* pxAttractorMove = dynamic_cast<const Vand_Move_Attractor*>(m_pxParentSystem->GetCurrentMove()))
	{
		if (const Kelvo_Attractor_Compiled* pxAttractor = pxAttractorMove->GetAttractor())
		{
			// Y points down, so the smaller Y is the top. With the top at -5, a player at -2 is 3
			// below and jumps up; at -3.5 the 1.5 is too little, though the direction stays
			// forward.
			const f32 fTop = std::fmin(pxAttractor->m_axNodes[0].m_xPosition.y, pxAttractor->m_axNodes[1].m_xPosition.y);
			bJumpingUp = pxPlayer->GetCurrentPosition().y - fTop > kfJumpUpClearance;
		}
	}
	pxPlayer->SetAirbourneControlOverride(xDirection, bJumpingUp);
	pxPlayer->m_fControlOrientY = fHeading;
	return true;
}
