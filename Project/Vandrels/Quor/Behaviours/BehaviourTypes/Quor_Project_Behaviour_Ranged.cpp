/*
 * Drives a ranged attack by comparing the squared distance to the target with the weapon's squared
 * band on every update. Activate picks the target and stores the band; Update then checks the
 * target, lets it be switched, and chooses between firing, closing in and backing off. WalkTo and
 * GoToState keep state and walker child in step, so that a moving state owns the one walker
 * WalkerOf names for it. UNSET is the point of return: a walk that ends or fails goes there, and
 * the next update decides afresh from the current distance.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Ranged.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
typedef Quor_Project_Behaviour_Shared_GetAwayFromPosition GetAway;
typedef Quor_Project_Behaviour_Ranged Ranged;

// The walker a state owns; 0 for none.
u32 WalkerOf(u32 uState)
{
	return uState == Ranged::HEADING_TOWARDS_TARGET ? GetTo::TYPE : uState == Ranged::HEADING_AWAY_FROM_TARGET ? GetAway::TYPE : 0;
}
} // namespace

Quor_Project_Behaviour_Ranged::~Quor_Project_Behaviour_Ranged() = default;

bool Quor_Project_Behaviour_Ranged::Activate()
{
	const Quor_Knowledge* pxThreat = FindClosestThreat(false);
	if (!pxThreat)
		return false;
	m_uTargetThreatGuid = pxThreat->m_uSourceGuid;
	m_pxBrain->SetCurrentTargetGuid(m_uTargetThreatGuid);
	if (const Vand_ServerActor_NPC* pxNPC = GetNPC())
	{
		const Vand_Weapon_Data& rxWeapon = pxNPC->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_RANGED];
		// The band is kept squared so that Update can compare it with MagnitudeSquared without a
		// root: distances of 3 and 12 m become 9 and 144.
		m_fMinWeaponDistanceSq = rxWeapon.m_fMinDistance * rxWeapon.m_fMinDistance;
		m_fMaxWeaponDistanceSq = rxWeapon.m_fMaxDistance * rxWeapon.m_fMaxDistance;
	}
	// A target just taken counts as one just switched to.
	m_bRecentlySwitchedTarget = true;
	return true;
}

void Quor_Project_Behaviour_Ranged::Deactivate()
{
	m_uTargetThreatGuid = kuNoGuid;
	// The brain holds its own copy of the target, so both are cleared together.
	m_pxBrain->SetCurrentTargetGuid(kuNoGuid);
	DestroyChildren();
}

void Quor_Project_Behaviour_Ranged::Pause() { m_pxBrain->StandStill(); }

void Quor_Project_Behaviour_Ranged::ResetState()
{
	// This goes through GoToState, not a plain assignment, so that a walker still running is
	// destroyed with its state.
	GoToState(UNSET);
	m_fFireTimer = 0.0f;
	SetFinished(false);
	SetInError(false);
	m_bRecentlySwitchedTarget = false;
	m_fRecentlySwitchedTimer = 0.0f;
}

void Quor_Project_Behaviour_Ranged::GoToState(State eState)
{
	// WalkerOf has to see the old state, so this comes before m_eState changes. UNSET and
	// ATTACKING give 0 and have nothing to destroy.
	if (const u32 uWalker = WalkerOf(m_eState))
		DestroyChildWithType(uWalker);
	m_eState = eState;
	m_fStateTimer = 0.0f;
	if (eState == ATTACKING)
	{
		m_fFireTimer = 0.0f;
		m_pxBrain->StandStill();
	}
}

bool Quor_Project_Behaviour_Ranged::CreateMovementBehaviour(u32 uBehaviourType, const Kelvo_Vector_3& xActorPosition, u32 uTargetGuid)
{
	f32 fRange = kfWalkUpRange;
	if (uBehaviourType == GetAway::TYPE)
	{
		const Vand_ServerActor_NPC* pxNPC = GetNPC();
		// The message takes a plain distance, so the minimum is read from the weapon again and not
		// from the squared member.
		fRange = pxNPC ? pxNPC->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_RANGED].m_fMinDistance : 0.0f;
	}
	return GetTo::CreateMovementChild(this, uBehaviourType,
									  Quor_Msg_Create_Movement_Behaviour::Make(xActorPosition, fRange, uTargetGuid, false, false));
}

bool Quor_Project_Behaviour_Ranged::WalkTo(State eState, const Kelvo_Vector_3& xTargetPosition)
{
	// The new walker is made before GoToState destroys the old one. That works because the callers
	// only change to a state with another walker type; walking again in the same state would
	// destroy the walker just made. On failure the old state and its walker are untouched.
	if (!CreateMovementBehaviour(WalkerOf(eState), xTargetPosition, m_uTargetThreatGuid))
		return false;
	GoToState(eState);
	return true;
}

void Quor_Project_Behaviour_Ranged::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	Vand_ServerEntity_Actor* pxTarget = FindHatedTarget(m_uTargetThreatGuid);
	if (!pxTarget)
	{
		SetFinished(true);
		return;
	}
	// The switch may put another actor in place of the target, so position and distance are
	// measured after it.
	pxTarget = UpdateTargetSwitch(fTimeslice, m_fRecentlySwitchedTimer, m_bRecentlySwitchedTarget, m_uTargetThreatGuid, pxTarget);
	if (!pxTarget)
		return;

	const Kelvo_Vector_3 xTargetPosition = pxTarget->GetPosition();
	const Kelvo_Vector_3 xToTarget = xTargetPosition - m_pxBrain->m_pxMyServerActor->GetPosition();
	const f32 fDistanceSq = xToTarget.MagnitudeSquared();
	// At most one of the three holds; none at either end of the band.
	const bool bShouldFire = m_fMinWeaponDistanceSq < fDistanceSq && fDistanceSq < m_fMaxWeaponDistanceSq;
	// With a band of 3 to 12 m, a target at 13 m gives 169 > 144 and is approached, one at 2 m
	// gives 4 < 9 and is backed away from, and one at exactly 12 m sets none of the three.
	const bool bShouldMoveCloser = !bShouldFire && fDistanceSq > m_fMaxWeaponDistanceSq;
	const bool bShouldMoveAway = !bShouldFire && !bShouldMoveCloser && fDistanceSq < m_fMinWeaponDistanceSq;
	m_fStateTimer += fTimeslice;

	switch (m_eState)
	{
	case UNSET:
		m_pxBrain->StandStill();
		if (bShouldFire)
			GoToState(ATTACKING);
		else if (bShouldMoveCloser)
			WalkTo(HEADING_TOWARDS_TARGET, xTargetPosition);
		else if (bShouldMoveAway)
			WalkTo(HEADING_AWAY_FROM_TARGET, xTargetPosition);
		break;
	case HEADING_TOWARDS_TARGET:
	case HEADING_AWAY_FROM_TARGET:
	{
		// The way the walk should go now, and the state that walks it.
		const bool bTurnRound = m_eState == HEADING_TOWARDS_TARGET ? bShouldMoveAway : bShouldMoveCloser;
		const State eOther = m_eState == HEADING_TOWARDS_TARGET ? HEADING_AWAY_FROM_TARGET : HEADING_TOWARDS_TARGET;
		if (bShouldFire)
			GoToState(ATTACKING);
		else if (bTurnRound)
		{
			// A failed turn leaves the old walker heading the wrong way; going to UNSET destroys
			// it, and the next update tries again.
			if (!WalkTo(eOther, xTargetPosition))
				GoToState(UNSET);
		}
		else
			FollowWalker();
		break;
	}
	case ATTACKING:
		UpdateAttacking(xToTarget, xTargetPosition, bShouldFire, bShouldMoveCloser, bShouldMoveAway, fTimeslice);
		break;
	default:
		GoToState(UNSET);
		break;
	}
}

void Quor_Project_Behaviour_Ranged::FollowWalker()
{
	// A finished walker is tested first and stops the character at once. After a missing or failed
	// one, UNSET stands the character still at the next update.
	const Quor_Behaviour* pxWalker = GetChildWithType(this, WalkerOf(m_eState), false);
	if (pxWalker && pxWalker->IsFinished())
	{
		m_pxBrain->StandStill();
		GoToState(UNSET);
	}
	else if (!pxWalker || pxWalker->IsInError())
		GoToState(UNSET);
}

void Quor_Project_Behaviour_Ranged::UpdateAttacking(const Kelvo_Vector_3& xToTarget, const Kelvo_Vector_3& xTargetPosition,
												   bool bShouldFire, bool bShouldMoveCloser, bool bShouldMoveAway, float fTimeslice)
{
	m_pxBrain->StandStill();
	TurnTowards(xToTarget, fTimeslice);
	// In the band but not yet facing the target, neither branch below applies, since at most one
	// of the three flags holds, so the character only goes on turning.
	if (bShouldFire && FacingDot(xToTarget) >= kfFireFacingDot)
	{
		// Time counts only while facing the target, and turning away pauses the timer without
		// clearing it. With a delay of 2 s and steps of 0.5 s the fourth step reaches 2.0, which
		// is not enough, and the fifth fires.
		m_fFireTimer += fTimeslice;
		m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimReady);
		const Vand_ServerActor_NPC* pxNPC = GetNPC();
		if (pxNPC && m_fFireTimer > pxNPC->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_RANGED].m_fFireDelay)
			Fire();
	}
	else if (bShouldMoveCloser)
		WalkTo(HEADING_TOWARDS_TARGET, xTargetPosition);
	else if (bShouldMoveAway)
		WalkTo(HEADING_AWAY_FROM_TARGET, xTargetPosition);
}

// The caller must have checked that GetNPC gives an NPC, as it is used here without a test.
// Clearing the timer makes the next shot wait the full delay again.
void Quor_Project_Behaviour_Ranged::Fire()
{
	Vand_ServerActor_NPC& rxNPC = *GetNPC();
	if (rxNPC.m_uRangedWeapon != 0)
	{
		m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimReady);
		m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimSwing);
	}
	else
		rxNPC.SetActorFlag(Vand_ServerEntity_Actor::kuRangedFireRequested, true);
	m_fFireTimer = 0.0f;
}
