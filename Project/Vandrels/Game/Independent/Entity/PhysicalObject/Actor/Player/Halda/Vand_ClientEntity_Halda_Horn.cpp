// The fourth character's bullhorn: the model hung in the hand, its draw, shout, idle aim and put-away
// animations, the shout's effect at the mouth and the idle time-out.
#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
typedef Kelvo_AnimationController_Animation Controller;

// The animation flags of the entries (0x400000 the velocity flag, 0x10000 looping), their tweens and
// priorities.
constexpr u32 kuPlayOnceFlags = 0x400000, kuLoopFlags = 0x410000;
constexpr f32 kfHornTween = 0.2f;
constexpr u32 kuHighPriority = 16, kuLowPriority = 1;
// The shout's effect: no volume of its own, flags 0xF.
constexpr unsigned short kusHornEffectFlags = 0xF;

bool IsAnimation(u32 uHash) { return uHash != 0 && uHash != Kelvo_AnimTable::kuNoAnimation; }

// Whether the move plays a primary animation of its own (a move without one holds 0 or kuNoAnim).
bool PlaysOwnAnim(const Vand_Move* pxMove)
{
	return pxMove && pxMove->m_uAnimID != 0 && pxMove->m_uAnimID != Vand_Move::kuNoAnim &&
		   !pxMove->HasMoveFlag(Vand_Move::kuSecondaryAnim);
}
} // namespace

Kelvo_AnimationController_Animation* Vand_ClientEntity_Halda::PlayHaldaAnim(u32 uEntry, u32 uFlags, f32 fTweenTime, u32 uPriority,
																			 bool bPrimary)
{
	return PlayAnim(uEntry, uFlags, fTweenTime, false, uPriority, false, bPrimary, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
}

Kelvo_AnimationController_Animation* Vand_ClientEntity_Halda::FindController(u32 uControllerHash) const
{
	const Kelvo_Animation* pxModel = GetModelAnimation();
	Controller* const* ppxController = pxModel ? pxModel->m_xControllerAnimationContainer.GetDataByHash(uControllerHash, true) : nullptr;
	return ppxController ? *ppxController : nullptr;
}

u32 Vand_ClientEntity_Halda::GetEntryAnimHash(u32 uEntry) const
{
	// A missing table, 0 and kuNoAnimation all come out as 0, so callers test for 0 alone.
	const u32 uHash = m_pxAnimTable ? m_pxAnimTable->GetAnimationHash(GetCurrentAnimTablePage(), uEntry, 0) : 0;
	return IsAnimation(uHash) ? uHash : 0;
}

void Vand_ClientEntity_Halda::PlayHornAnim(u32 uEntry)
{
	// Leaving here, at a push of 0.95 for instance, starts nothing, so UpdateMotionAnims normally
	// finds no running bullhorn animation and goes straight on: a draw to the shout, a put-away to
	// the model's removal.
	if (m_fControlSpeed > kfHornAnimMaxSpeed || !GetModelAnimation())
		return;
	m_uFidgetHash = m_xHornPlayerAnimHash = GetEntryAnimHash(uEntry);
	if (m_xHornPlayerAnimHash != 0)
		PlayHaldaAnim(uEntry, kuPlayOnceFlags, kfHornTween, kuHighPriority, true);
}

void Vand_ClientEntity_Halda::StopHornEffect(bool bImmediate)
{
	// The effect may have ended by itself, in which case the handler has none for the ID; the ID
	// is dropped either way.
	if (m_uHornPFXID != 0)
		if (auto* pxEffect = static_cast<Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.GetEffect(m_uHornPFXID)))
			pxEffect->Stop(bImmediate);
	m_uHornPFXID = 0;
}

void Vand_ClientEntity_Halda::AttachHorn(bool bAttachmentOnly)
{
	if (m_eHornState != HS_BULLHORN_AWAY)
		return;
	// DRAW leads on to a shout once the draw has ended; attaching alone enters IDLE, so no shout
	// follows.
	m_eHornState = bAttachmentOnly ? HS_BULLHORN_IDLE : HS_BULLHORN_DRAW;
	m_fHornIdleTimer = 0.0f;
	delete m_pxHornAnimation;
	m_pxHornAnimation = new Kelvo_Animation(kuHornSkin);
	if (Kelvo_Animation* pxModel = GetModelAnimation())
		pxModel->LinkAnimation(m_pxHornAnimation, kuHornMarker, false, kiHornAttachID);
	if (!bAttachmentOnly)
		PlayHornAnim(kuHornDrawAnim);
}

void Vand_ClientEntity_Halda::DetachHorn(bool bInstant)
{
	if (m_eHornState == HS_BULLHORN_AWAY)
		return;
	StopHornEffect(false);
	Kelvo_Animation* pxModel = GetModelAnimation();
	// During a put-away the current hash is the put-away's own animation, which is left to run
	// out; in the other states the aim, the idle aim and the draw or shout are removed.
	if (m_eHornState != HS_BULLHORN_CONCEAL && pxModel)
		for (u32 uHash : {GetEntryAnimHash(kuHornAimAnim), GetEntryAnimHash(kuHornIdleAimAnim), m_xHornPlayerAnimHash})
			if (uHash != 0 && FindController(uHash))
				pxModel->DestroyController(uHash);
	if (bInstant)
	{
		m_eHornState = HS_BULLHORN_AWAY;
		if (m_pxHornAnimation)
		{
			if (pxModel)
				pxModel->UnlinkAnimation(m_pxHornAnimation);
			delete m_pxHornAnimation;
			m_pxHornAnimation = nullptr;
		}
		return;
	}
	// The model stays in the hand: UpdateMotionAnims removes it by a second, instant call when the
	// put-away has ended.
	m_eHornState = HS_BULLHORN_CONCEAL;
	PlayHornAnim(kuHornConcealAnim);
}

void Vand_ClientEntity_Halda::OnMobRequestAccepted()
{
	// This also catches a put-away in progress: CONCEAL becomes FIRE, so the bullhorn is kept and
	// shouts when that animation ends. Several acceptances before the shout still give one.
	if (m_pxHornAnimation)
		m_eHornState = HS_BULLHORN_FIRE;
	else if (m_eHornState == HS_BULLHORN_AWAY)
		AttachHorn(false);
}

void Vand_ClientEntity_Halda::UpdateMotionAnims()
{
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	Kelvo_Animation* pxModel = GetModelAnimation();

	// Standing with the bullhorn idle, the idle aim stands in for the motion animations.
	bool bMotion = true;
	if (m_pxHornAnimation && m_eHornState == HS_BULLHORN_IDLE)
	{
		const u32 uIdleAim = GetEntryAnimHash(kuHornIdleAimAnim);
		Controller* pxIdleAim = uIdleAim ? FindController(uIdleAim) : nullptr;
		if (m_fControlSpeed > 0.0f || pxMove)
		{
			if (pxIdleAim && pxModel)
				pxModel->DestroyController(uIdleAim);
		}
		else
		{
			if ((!pxIdleAim || pxIdleAim->IsFinished()) && uIdleAim != 0)
				PlayHaldaAnim(kuHornIdleAimAnim, kuLoopFlags, kfHornTween, kuLowPriority, true);
			bMotion = false;
		}
	}
	if (bMotion)
		Vand_ClientEntity_Player::UpdateMotionAnims();

	// Must come before the block below, which tests m_pxHornAnimation: the instant call clears it,
	// so no shout starts on a bullhorn just removed.
	if (m_pxHornAnimation && PlaysOwnAnim(pxMove) && pxMove->HasMoveFlag(Vand_Move::kuPreventWeapon))
		DetachHorn(true);

	if (m_pxHornAnimation && pxModel)
	{
		// An animation that never started counts as ended, so a hash of 0 cannot hold the state
		// up.
		const Controller* pxHornAnim = m_xHornPlayerAnimHash ? FindController(m_xHornPlayerAnimHash) : nullptr;
		if (!pxHornAnim || pxHornAnim->IsFinished())
		{
			if (m_eHornState == HS_BULLHORN_DRAW || m_eHornState == HS_BULLHORN_FIRE)
			{
				// The shout, the aim held under it, and the effect at the mouth.
				const u32 uAim = GetEntryAnimHash(kuHornAimAnim);
				if (uAim != 0 && !FindController(uAim))
					PlayHaldaAnim(kuHornAimAnim, kuLoopFlags, 0.0f, kuLowPriority, false);
				// Remembering the shout makes a further FIRE wait until this one has ended.
				m_xHornPlayerAnimHash = GetEntryAnimHash(kuHornShoutAnim);
				if (m_xHornPlayerAnimHash != 0)
					PlayHaldaAnim(kuHornShoutAnim, kuPlayOnceFlags, kfHornTween, kuLowPriority, false);
				Kelvo_Vector_3 xMouth;
				if (pxModel->GetMarkerLocationFromHash(kuHornEffectMarker, &xMouth, nullptr, true))
				{
					// Only one effect ID is kept, so the previous effect is stopped before its ID
					// is overwritten; otherwise nothing here could stop it.
					StopHornEffect(true);
					m_uHornPFXID = Kelvo_PFX_Entity_Effect::Create(xMouth, GetCurrentOrientation(), kuHornEffect, nullptr,
																   kusHornEffectFlags);
				}
				// IDLE is entered while the shout still plays, so the 60 s and the effect's 2 s
				// both count from its start.
				m_eHornState = HS_BULLHORN_IDLE;
				m_fHornPFXTimer = 0.0f;
				m_fHornIdleTimer = 0.0f;
			}
			else if (m_eHornState == HS_BULLHORN_CONCEAL)
				DetachHorn(true);
		}
	}

	if (m_eHornState == HS_BULLHORN_IDLE)
	{
		// Walking does not reset the count: it runs in IDLE whether or not she moves.
		m_fHornIdleTimer += Kelvo_Timers::s_fGameTime;
		if (m_fHornIdleTimer > kfHornIdleTime)
			DetachHorn(false);
	}
	// The age passes the limit once per shout: 1.99 s plus a frame of 0.03 s gives 2.02 s and
	// stops the effect, and later frames fail the outer test until the next shout sets the age to
	// 0.
	if (m_fHornPFXTimer <= kfHornEffectTime)
	{
		m_fHornPFXTimer += Kelvo_Timers::s_fGameTime;
		if (m_fHornPFXTimer > kfHornEffectTime)
			StopHornEffect(false);
	}
	UpdateCarriedTillow();
}
