/*
 * Slides the owner down at a speed that builds up while down is held. Start resets the share of
 * full speed, Update changes it once per call, and GetVelocity applies it to the inherited
 * velocity. Letting go both zeroes the share and finishes the move.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderSlideDown.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_Move_LadderSlideDown::Vand_Move_LadderSlideDown(Vand_Movement_System* pxParent) : Vand_Move_Ladder(pxParent, kuID)
{
	m_uAnimID = 84;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
}

bool Vand_Move_LadderSlideDown::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::ShouldStart(pxMsg) || GetStick() != STICK_DOWN)
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// At or above the bottom zone: with the bottom node at 0 the limit is -0.2, so -3 passes and
	// -0.1 does not. The bottom exit takes the heights refused here.
	return pxOwner && pxOwner->GetCurrentPosition().y <= m_fLowerHeightLimit;
}

bool Vand_Move_LadderSlideDown::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::Start(pxMsg))
		return false;
	// Without this, a repeated slide would begin at the speed the last one reached.
	m_fCurrentSpeedProportion = 0.0f;
	return true;
}

Vand_Move* Vand_Move_LadderSlideDown::Update()
{
	if (!GetOwner())
		return nullptr;
	if (GetStick() == STICK_DOWN)
		m_fCurrentSpeedProportion += Kelvo_Timers::s_fGameTime;
	else
		m_fCurrentSpeedProportion = 0.0f;
	// At 0.02 s a frame the share reaches 1 after 50 frames and is held there, so the slide never
	// outruns its animation.
	m_fCurrentSpeedProportion = m_fCurrentSpeedProportion < 0.0f ? 0.0f : (m_fCurrentSpeedProportion > 1.0f ? 1.0f : m_fCurrentSpeedProportion);
	return Vand_Move::Update();
}

void Vand_Move_LadderSlideDown::GetVelocity(Kelvo_Vector_3& v) const
{
	Vand_Move_Attractor::GetVelocity(v);
	// Scales the whole vector, so the direction stays that of the inherited velocity.
	v *= m_fCurrentSpeedProportion;
}

bool Vand_Move_LadderSlideDown::HasFinished() const
{
	return Vand_Move_Attractor::HasFinished() || GetStick() != STICK_DOWN;
}
