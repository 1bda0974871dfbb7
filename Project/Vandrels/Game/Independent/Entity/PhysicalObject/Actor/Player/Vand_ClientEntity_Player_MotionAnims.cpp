// The client player's looping motion animation, chosen each frame from the movement input while no
// move plays an animation of its own: idle, walk or run.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

namespace
{
// Table entries.
constexpr u32 kuIdleAnim = 0;
constexpr u32 kuWalkAnim = 11;
constexpr u32 kuRunAnim = 12;
// Above this push the character runs; above 0 it walks.
constexpr f32 kfRunThreshold = 0.9f;
// Looping motion (the loop flag and the velocity-movement flag, as a move's looping velocity-driven
// animation has them); an idle fidget plays once.
constexpr u32 kuLoopingMotionFlags = Vand_Move::kuPlayLooping | Vand_Move::kuPlayVelocity;
constexpr u32 kuOnceMotionFlags = Vand_Move::kuPlayVelocity;
constexpr f32 kfMotionTween = 0.1f;
constexpr u32 kuMotionPriority = 16;

// Whether the move plays a primary animation of its own (a move without one holds 0 or kuNoAnim).
bool PlaysOwnAnim(const Vand_Move* pxMove)
{
	return pxMove && pxMove->m_uAnimID != 0 && pxMove->m_uAnimID != Vand_Move::kuNoAnim &&
		   !pxMove->HasMoveFlag(Vand_Move::kuSecondaryAnim);
}
} // namespace

void Vand_ClientEntity_Player::UpdateMotionAnims()
{
	if (PlaysOwnAnim(GetCurrentMove()))
		return;
	u32 uIndex = kuIdleAnim;
	if (!IsStrafing())
		uIndex = m_fControlSpeed > kfRunThreshold ? kuRunAnim : m_fControlSpeed > 0.0f ? kuWalkAnim : kuIdleAnim;
	if (uIndex != kuIdleAnim)
	{
		m_uFidgetHash = 0;
		m_fFidgetTimer = 0.0f;
		PlayMotionAnim(uIndex, true);
		return;
	}
	m_fFidgetTimer += Kelvo_Timers::s_fGameTime;
	PlayMotionAnim(kuIdleAnim, true);
}

void Vand_ClientEntity_Player::PlayMotionAnim(u32 uIndex, bool bLoop)
{
	PlayAnim(uIndex, bLoop ? kuLoopingMotionFlags : kuOnceMotionFlags, kfMotionTween, false, kuMotionPriority, false,
			 true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
}
