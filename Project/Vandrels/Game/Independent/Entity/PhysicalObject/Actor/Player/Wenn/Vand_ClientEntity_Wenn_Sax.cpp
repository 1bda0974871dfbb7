// The third character's saxophone and poses: the stun control drawing the saxophone and blowing the
// blast, the breath, the model hung in the hand and its draw, conceal, idle and carry animations, and
// the pose held while the hand power runs.
#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
typedef Kelvo_AnimationController_Animation Controller;

// The blast: a fan all round the character, from 0.75 m above its place (y points down).
constexpr f32 kfBlastRange = 5.0f;
constexpr f32 kfBlastHeight = 2.0f;
constexpr f32 kfBlastHalfAngle = 3.14159265f;
constexpr f32 kfBlastRaise = 0.75f;
// Upgrade level 1 and below stuns; above it a touch of stun asks the victims to be hypnotised.
constexpr f32 kfStunDamage = 2.0f;
constexpr f32 kfHypnotiseDamage = 0.1f;
constexpr u32 kuHypnotiseFlag = 0x20;

// The animation flags of the entries (0x400000 the velocity flag, 0x10000 looping, 0x20000
// backwards, 2 gone once finished), their tweens and priorities.
constexpr u32 kuPoseFlags = 0x400000, kuLeavePoseFlags = 0x420000, kuSaxIdleFlags = 0x410000, kuSaxDrawFlags = 0x400002,
			  kuSaxBlastFlags = 0x400000, kuSaxConcealFlags = 0x400002, kuSaxCarryFlags = 0x410002;
constexpr f32 kfPoseTween = 0.2f, kfSaxTween = 0.1f;
constexpr u32 kuHighPriority = 16, kuLowPriority = 1;

// The animation table the carry animation is looked up in, whatever the character's own table.
const u32 kuWennAnimTable = Kelvo_GetHashID("Wenn");
const u32 kuMeleeIdleMove = Kelvo_GetHashID("Vand_Move_Melee_Idle");

bool IsAnimation(u32 uHash) { return uHash != 0 && uHash != Kelvo_AnimTable::kuNoAnimation; }

// Whether the move plays a primary animation of its own (a move without one holds 0 or kuNoAnim).
bool PlaysOwnAnim(const Vand_Move* pxMove)
{
	return pxMove && pxMove->m_uAnimID != 0 && pxMove->m_uAnimID != Vand_Move::kuNoAnim &&
		   !pxMove->HasMoveFlag(Vand_Move::kuSecondaryAnim);
}
} // namespace

Kelvo_AnimationController_Animation* Vand_ClientEntity_Wenn::PlayWennAnim(u32 uEntry, u32 uFlags, f32 fTweenTime, u32 uPriority,
																		   bool bForceStart, bool bPrimary)
{
	return PlayAnim(uEntry, uFlags, fTweenTime, false, uPriority, bForceStart, bPrimary, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
}

Kelvo_AnimationController_Animation* Vand_ClientEntity_Wenn::FindController(u32 uControllerHash) const
{
	const Kelvo_Animation* pxModel = GetModelAnimation();
	Controller* const* ppxController = pxModel ? pxModel->m_xControllerAnimationContainer.GetDataByHash(uControllerHash, true) : nullptr;
	return ppxController ? *ppxController : nullptr;
}

u32 Vand_ClientEntity_Wenn::GetEntryAnimHash(u32 uEntry) const
{
	const u32 uHash = m_pxAnimTable ? m_pxAnimTable->GetAnimationHash(GetCurrentAnimTablePage(), uEntry, 0) : 0;
	return IsAnimation(uHash) ? uHash : 0;
}

// ---- The stun control ------------------------------------------------------------------------------

void Vand_ClientEntity_Wenn::HandleSax(bool bStunDown)
{
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	if (pxMove && pxMove->HasMoveFlag(Vand_Move::kuPreventFire))
		bStunDown = false;
	if (!bStunDown)
	{
		if (m_fSaxBreath < kfMaxSaxBreath)
			m_fSaxBreath = std::min(kfMaxSaxBreath, m_fSaxBreath + kfMaxSaxBreath * Kelvo_Timers::s_fGameTime / kfSaxBreathRefillTime);
		return;
	}
	m_fSaxIdleTimer = 0.0f;
	if (m_eSaxState == SAX_AWAY)
	{
		// Away with a model still hung does nothing more.
		if (!m_pxSaxAnimation)
			AttachSax(false);
		return;
	}
	SaxBlast();
}

// No cooldown and no refusal: every frame the control reads set blows, whatever the breath.
void Vand_ClientEntity_Wenn::SaxBlast()
{
	if (Kelvo_Sound_Requests::s_pxRequests)
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(kuSaxBlastSound, GetCurrentPosition(), 1.0f);
	m_fSaxBreath -= kfSaxBlastBreath;
	const bool bHypnotise = Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel > 1;
	const Kelvo_Vector_3 xOrigin = GetCurrentPosition() - Kelvo_Vector_3(0.0f, kfBlastRaise, 0.0f);
	Vand_Damage_System::Fan(GetGuid(), xOrigin, kfBlastRange, kfBlastHeight, m_fOrientY, kfBlastHalfAngle,
							bHypnotise ? kfHypnotiseDamage : kfStunDamage, VAND_DT_SAXSTUN, bHypnotise ? kuHypnotiseFlag : 0u,
							true, nullptr, nullptr, 0);
	if (Controller* pxController = PlayWennAnim(kuSaxBlastAnim, kuSaxBlastFlags, kfSaxTween, kuHighPriority, false, false))
	{
		m_uSaxPlayerAnimHash = pxController->m_uControllerHash;
		m_eSaxState = SAX_FIRE;
	}
}

// ---- The model -------------------------------------------------------------------------------------

void Vand_ClientEntity_Wenn::AttachSax(bool bAttachmentOnly)
{
	if (m_pxSaxAnimation)
		return;
	m_eSaxState = SAX_DRAW;
	m_pxSaxAnimation = new Kelvo_Animation(kuSaxSkin);
	if (Kelvo_Animation* pxModel = GetModelAnimation())
		pxModel->LinkAnimation(m_pxSaxAnimation, kuSaxMarker, false, kiSaxAttachID);
	if (bAttachmentOnly || m_fControlSpeed > kfSaxAnimMaxSpeed)
		return;
	if (Controller* pxController = PlayWennAnim(kuSaxDrawAnim, kuSaxDrawFlags, kfSaxTween, kuLowPriority, false, true))
		m_uFidgetHash = m_uSaxPlayerAnimHash = pxController->m_uControllerHash;
}

void Vand_ClientEntity_Wenn::DetachSax(bool bInstant)
{
	if (m_eSaxState == SAX_AWAY)
		return;
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (m_eSaxState != SAX_CONCEAL && pxModel)
	{
		// The carry animation ends wherever it plays; then the saxophone's own animation goes.
		const Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(kuWennAnimTable);
		const u32 uCarry = pxTable ? pxTable->GetAnimationHash(0, kuSaxCarryAnim, 0) : 0;
		if (IsAnimation(uCarry))
			pxModel->m_xControllerAnimationContainer.Traverse([uCarry](u32, Controller** ppxController) {
				if ((*ppxController)->m_uAnimationHash == uCarry)
					(*ppxController)->ChangeState(Controller::FINISHED);
			});
		// Only an animation controller: a group sharing the hash is none of the saxophone's.
		if (FindController(m_uSaxPlayerAnimHash))
			pxModel->DestroyController(m_uSaxPlayerAnimHash);
	}
	if (bInstant)
	{
		m_eSaxState = SAX_AWAY;
		if (m_pxSaxAnimation)
		{
			if (pxModel)
				pxModel->UnlinkAnimation(m_pxSaxAnimation);
			delete m_pxSaxAnimation;
			m_pxSaxAnimation = nullptr;
		}
		return;
	}
	if (!m_pxSaxAnimation || m_eSaxState == SAX_CONCEAL)
		return;
	m_eSaxState = SAX_CONCEAL;
	if (m_fControlSpeed > kfSaxAnimMaxSpeed)
		return;
	if (Controller* pxController = PlayWennAnim(kuSaxConcealAnim, kuSaxConcealFlags, kfSaxTween, kuHighPriority, false, true))
		m_uFidgetHash = m_uSaxPlayerAnimHash = pxController->m_uControllerHash;
}

// ---- Motion ----------------------------------------------------------------------------------------

bool Vand_ClientEntity_Wenn::UpdateHandPose()
{
	Controller* pxCurrent = GetCurrentAnimationController();
	const u32 uPose = GetEntryAnimHash(kuHandPoseAnim);
	if (!pxCurrent || uPose == 0)
		return false;
	const bool bPlaysPose = pxCurrent->m_uAnimationHash == uPose;
	const bool bBackwards = pxCurrent->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED);
	if (m_sCurrentHoZLevel > 0)
	{
		if (!bPlaysPose)
		{
			DetachSax(true);
			PlayWennAnim(kuHandPoseAnim, kuPoseFlags, kfPoseTween, kuHighPriority, false, true);
			return true;
		}
		// Held on its last frame: playing again, paused, and the end set again.
		if (pxCurrent->IsFinished() && !bBackwards)
		{
			pxCurrent->ChangeState(Controller::PLAYING);
			pxCurrent->ChangeState(Controller::PAUSED);
			pxCurrent->SetParametricEndTime(pxCurrent->m_fParametricEndTime);
		}
		return true;
	}
	if (!bPlaysPose)
		return false;
	if (!bBackwards)
	{
		PlayWennAnim(kuLeaveHandPoseAnim, kuLeavePoseFlags, kfPoseTween, kuHighPriority, true, true);
		pxCurrent = GetCurrentAnimationController();
	}
	// Nothing else animates until the pose has been played backwards.
	return pxCurrent && !pxCurrent->IsFinished();
}

void Vand_ClientEntity_Wenn::UpdateMotionAnims()
{
	if (UpdateHandPose())
		return;
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	const bool bMoveAnim = PlaysOwnAnim(pxMove);
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (bMoveAnim || m_eSaxState == SAX_AWAY || m_fControlSpeed > 0.0f)
		Vand_ClientEntity_Player::UpdateMotionAnims();
	else if (pxModel)
	{
		// Standing with the saxophone out: its idle, the saxophone's own animation gone when idle.
		if (!FindController(m_uFidgetHash))
			m_uFidgetHash = 0;
		if (m_uFidgetHash == 0)
			PlayWennAnim(kuSaxIdleAnim, kuSaxIdleFlags, kfSaxTween, kuHighPriority, false, true);
		if (m_eSaxState == SAX_IDLE && FindController(m_uSaxPlayerAnimHash))
			pxModel->DestroyController(m_uSaxPlayerAnimHash);
	}
	if (bMoveAnim && pxMove->HasMoveFlag(Vand_Move::kuPreventWeapon))
		DetachSax(true);
	if (m_pxSaxAnimation && pxModel)
	{
		const Controller* pxSaxAnim = FindController(m_uSaxPlayerAnimHash);
		if (!pxSaxAnim || pxSaxAnim->IsFinished())
		{
			if (m_eSaxState == SAX_CONCEAL || m_eSaxState == SAX_AWAY)
				DetachSax(true);
			else
			{
				if (m_eSaxState != SAX_IDLE)
					m_fSaxIdleTimer = 0.0f;
				m_eSaxState = SAX_IDLE;
				if (m_fControlSpeed > 0.0f || (pxMove && pxMove->GetHash() == kuMeleeIdleMove))
					if (Controller* pxCarry = PlayWennAnim(kuSaxCarryAnim, kuSaxCarryFlags, kfSaxTween, kuLowPriority, false, false))
						m_uSaxPlayerAnimHash = pxCarry->m_uControllerHash;
			}
		}
	}
	if (m_eSaxState == SAX_IDLE)
	{
		m_fSaxIdleTimer += Kelvo_Timers::s_fGameTime;
		if (m_fSaxIdleTimer > kfSaxIdleTime)
			DetachSax(false);
	}
}
