/*
 * Runs the looping climb: Start measures how far one loop rises, Update applies that rise at each
 * wrap, and HasFinished decides when to stop. The start and finish tests split the height at the
 * same line, so a climb can't begin where it would end at once.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderClimbUp.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_LadderClimbUp::Vand_Move_LadderClimbUp(Vand_Movement_System* pxParent) : Vand_Move_Ladder(pxParent, kuID)
{
	m_uAnimID = 83;
	SetMoveFlag(kuIgnoreGravity | kuLoopAnim, true);
	SetMoveFlag(kuUseVelocity, false);
	m_fAnimTweenInDuration = 0.0f;
}

bool Vand_Move_LadderClimbUp::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// The base test comes first because it works out the upper limit used below.
	if (!Vand_Move_Ladder::ShouldStart(pxMsg) || GetStick() != STICK_UP)
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// With an upper limit of -3.5 the owner must be lower than -3.49, that is, have a greater Y.
	return pxOwner && pxOwner->GetCurrentPosition().y > m_fUpperHeightLimit + kfTopMargin;
}

bool Vand_Move_LadderClimbUp::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::Start(pxMsg))
		return false;
	m_fDistanceMovedPerLoop = GetAnimLoopRise();
	return true;
}

Vand_Move* Vand_Move_LadderClimbUp::Update()
{
	// Done before the base update, so that one already sees the raised reference position.
	AdvanceOnLoopWrap(m_fDistanceMovedPerLoop);
	return Vand_Move::Update();
}

// Not a pure query: with up released it clears the controller's looping flag. Nothing in this
// class sets the flag again, so pushing up once more does not bring the loop back.
bool Vand_Move_LadderClimbUp::HasFinished() const
{
	if (Vand_Move_Attractor::HasFinished())
		return true;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || pxOwner->GetCurrentPosition().y <= m_fUpperHeightLimit + kfTopMargin ||
		pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested))
		return true;
	// Up released: the loop under way plays to its end, and the base test then ends the climb.
	if (GetStick() != STICK_UP)
		if (Kelvo_AnimationController_Animation* pxController = GetController())
			pxController->m_uFlags &= ~u32(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	return false;
}
