// The client player's looping motion animation, chosen each frame from the movement input while no
// move plays an animation of its own: idle, walk, run or a strafe direction; after a long idle a
// random fidget, and while a move's own animation plays with the character nearly still, the move's
// fidget.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

namespace
{
// Table entries.
constexpr u32 kuIdleAnim = 0;
constexpr u32 kuFirstFidget = 1, kuFidgetCount = 10;
constexpr u32 kuWalkAnim = 11;
constexpr u32 kuRunAnim = 12;
constexpr u32 kuStrafeForwards = 53, kuStrafeDiagonalForwardsNegative = 54, kuStrafeDiagonalForwardsPositive = 55,
			  kuStrafeBackwards = 56, kuStrafeDiagonalBackwardsNegative = 57, kuStrafeDiagonalBackwardsPositive = 58;
// Above this push the character runs, or strafes; above 0 it walks.
constexpr f32 kfRunThreshold = 0.9f;
// Looping motion (the loop flag and the velocity-movement flag, as a move's looping velocity-driven
// animation has them); an idle fidget plays once; a move's fidget with no flags.
constexpr u32 kuLoopingMotionFlags = Vand_Move::kuPlayLooping | Vand_Move::kuPlayVelocity;
constexpr u32 kuOnceMotionFlags = Vand_Move::kuPlayVelocity;
constexpr u32 kuMoveFidgetFlags = 0;
constexpr f32 kfMotionTween = 0.1f, kfMoveFidgetTween = 0.2f;
constexpr u32 kuMotionPriority = 16;
// Past this long still, each frame starts a fidget with the chance 1 - kfFidgetTime / timer.
constexpr f32 kfFidgetTime = 12.0f;
constexpr u32 kuFidgetDraws = 20;
// A move's fidget waits while the character moves at least this fast (squared, m²/s²).
constexpr f32 kfStillSpeedSquared = 0.1f;
constexpr f32 kfPi = 3.14159265f;

// Whether the move plays a primary animation of its own (a move without one holds 0 or kuNoAnim).
bool PlaysOwnAnim(const Vand_Move* pxMove)
{
	return pxMove && pxMove->m_uAnimID != 0 && pxMove->m_uAnimID != Vand_Move::kuNoAnim &&
		   !pxMove->HasMoveFlag(Vand_Move::kuSecondaryAnim);
}

// The strafe entry for the input heading's difference from the facing, in [-pi, pi).
u32 StrafeAnim(f32 fDifference)
{
	const f32 fSize = std::fabs(fDifference);
	const bool bPositive = fDifference > 0.0f;
	if (fSize < kfPi / 6.0f)
		return kuStrafeForwards;
	if (fSize < kfPi / 2.0f)
		return bPositive ? kuStrafeDiagonalForwardsPositive : kuStrafeDiagonalForwardsNegative;
	if (fSize < 5.0f * kfPi / 6.0f)
		return bPositive ? kuStrafeDiagonalBackwardsPositive : kuStrafeDiagonalBackwardsNegative;
	return kuStrafeBackwards;
}

// Past the fidget time, whether this frame's draw from the shared generator starts a fidget.
bool FidgetDue(f32 fTimer)
{
	return fTimer > kfFidgetTime && Kelvo_Random::s_xSharedGenerator.NextUnit() > kfFidgetTime / fTimer;
}
} // namespace

void Vand_ClientEntity_Player::UpdateMotionAnims()
{
	const Vand_Move* pxMove = GetCurrentMove();
	if (PlaysOwnAnim(pxMove))
	{
		UpdateMoveFidget(*pxMove);
		return;
	}
	u32 uIndex = kuIdleAnim;
	if (IsStrafing())
	{
		if (m_fControlSpeed > kfRunThreshold)
			uIndex = StrafeAnim(Kelvo_Maths::RadiansToZeroCentredRange(m_fControlOrientY - m_fOrientY));
	}
	else
		uIndex = m_fControlSpeed > kfRunThreshold ? kuRunAnim : m_fControlSpeed > 0.0f ? kuWalkAnim : kuIdleAnim;
	if (uIndex != kuIdleAnim)
	{
		m_uFidgetHash = 0;
		m_fFidgetTimer = 0.0f;
		PlayMotionAnim(uIndex, true);
		return;
	}
	UpdateIdle();
}

// A fidget drawn this frame plays once; one already playing is left to finish; else idle loops.
void Vand_ClientEntity_Player::UpdateIdle()
{
	m_fFidgetTimer += Kelvo_Timers::s_fGameTime;
	if (FidgetDue(m_fFidgetTimer))
	{
		m_fFidgetTimer = 0.0f;
		PlayMotionAnim(DrawIdleFidget(), false);
		return;
	}
	if (m_uFidgetHash != 0)
	{
		if (IsFidgetPlaying())
			return;
		m_uFidgetHash = 0;
	}
	PlayMotionAnim(kuIdleAnim, true);
}

// Up to twenty draws of an entry 1 to 10 until one has an animation; the last is taken either way,
// so a table without fidgets asks for an entry that plays nothing.
u32 Vand_ClientEntity_Player::DrawIdleFidget()
{
	u32 uIndex = kuFirstFidget;
	u32 uHash = 0;
	for (u32 uDraw = 0; uDraw < kuFidgetDraws; ++uDraw)
	{
		uIndex = Kelvo_Random::s_xSharedGenerator.Next() % kuFidgetCount + kuFirstFidget;
		uHash = GetTableAnimHash(uIndex);
		if (uHash != 0 && uHash != Kelvo_AnimTable::kuNoAnimation)
			break;
	}
	m_uFidgetHash = uHash;
	return uIndex;
}

// While a move plays its own animation: a fidget runs to its end; a moving character's timer starts
// again; past the fidget time a still character may play the move's fidget.
void Vand_ClientEntity_Player::UpdateMoveFidget(const Vand_Move& rxMove)
{
	if (m_uFidgetHash != 0)
	{
		if (!IsFidgetPlaying())
			m_uFidgetHash = 0;
		return;
	}
	Kelvo_Vector_3 xVelocity;
	GetCurrentVelocity(xVelocity);
	if (xVelocity.MagnitudeSquared() >= kfStillSpeedSquared)
	{
		m_fFidgetTimer = 0.0f;
		return;
	}
	m_fFidgetTimer += Kelvo_Timers::s_fGameTime;
	if (!FidgetDue(m_fFidgetTimer))
		return;
	const u32 uFidget = rxMove.GetFidgetAnim();
	if (uFidget == 0)
		return;
	const u32 uHash = GetTableAnimHash(uFidget);
	if (uHash == Kelvo_AnimTable::kuNoAnimation)
	{
		m_uFidgetHash = 0;
		return;
	}
	m_uFidgetHash = uHash;
	PlayAnim(uFidget, kuMoveFidgetFlags, kfMoveFidgetTween, false, kuMotionPriority, false, true, -1.0f, true, -1.0f,
			 -1.0f, -1.0f, false);
	m_fFidgetTimer = 0.0f;
}

// Without a table every entry counts as having no animation.
u32 Vand_ClientEntity_Player::GetTableAnimHash(u32 uIndex) const
{
	return m_pxAnimTable ? m_pxAnimTable->GetAnimationHash(GetCurrentAnimTablePage(), uIndex, 0) : Kelvo_AnimTable::kuNoAnimation;
}

bool Vand_ClientEntity_Player::IsFidgetPlaying() const
{
	const Kelvo_Animation* pxModel = GetCurrentAnim();
	Kelvo_AnimationController_Animation* const* ppxController =
		pxModel ? pxModel->m_xControllerAnimationContainer.GetDataByHash(m_uFidgetHash, true) : nullptr;
	return ppxController && *ppxController && !(*ppxController)->IsFinished();
}

bool Vand_ClientEntity_Player::PreventPosing() const
{
	return m_uFidgetHash != 0 || Vand_ClientEntity_Actor::PreventPosing();
}

void Vand_ClientEntity_Player::PlayMotionAnim(u32 uIndex, bool bLoop)
{
	PlayAnim(uIndex, bLoop ? kuLoopingMotionFlags : kuOnceMotionFlags, kfMotionTween, false, kuMotionPriority, false,
			 true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
}
