/*
 * Fights one target with three states: UNSET decides, HEADING_TOWARDS_TARGET follows a walker
 * child and MELEEING turns, gets ready and strikes. Update first checks the target, lets it be
 * switched and measures the distance, then runs the state on those results. Trouble in any state
 * leads back to UNSET, which decides again on the next update. Attackers share the tactical
 * system's static registry, through which Strike makes them take turns on a target.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Melee.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
typedef Quor_Project_Tactical_System Tactics;

static_assert(VAND_DIALOGUE_ACTIONNAME_GRUM_FIRST_SIGHTED == 21, "the first-sighting line is dialogue action 21");

// The companions that stand in for the first two playable characters.
constexpr u32 kuTovikMetaGuid = 2010;
constexpr u32 kuJorvMetaGuid = 2011;
} // namespace

const u32 Quor_Project_Behaviour_Melee::kuFirstSightingSkin = Kelvo_GetHashID("Grumbol_Minion");
bool Quor_Project_Behaviour_Melee::s_bFirstSightingLinePlayed = false;

Quor_Project_Behaviour_Melee::~Quor_Project_Behaviour_Melee() = default;

bool Quor_Project_Behaviour_Melee::HandleMessage(const Kelvo_Message* pxMessage)
{
	// The flag is read by Activate when it picks the threat, so the message has to be handled
	// before activation.
	if (pxMessage->GetMsgID() != Quor_Msg_Create_Melee_Behaviour::MSG_ID)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Melee_Behaviour>())
		SetMeleeFlag(kuIgnorePlayer, (pxData->m_bIgnorePlayer & 1) != 0);
	return true;
}

bool Quor_Project_Behaviour_Melee::Activate()
{
	const Quor_Knowledge* pxThreat = FindClosestThreat((m_uFlags & kuIgnorePlayer) != 0);
	if (!pxThreat)
		return false;
	m_uTargetThreatGuid = pxThreat->m_uSourceGuid;
	m_pxBrain->SetCurrentTargetGuid(m_uTargetThreatGuid);
	// Fighting, the character goes straight at its target instead of steering round characters.
	m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(false);
	// Starts the hold time during which a blow from someone else does not change the target.
	m_bRecentlySwitchedTarget = true;
	const Vand_ServerActor_NPC* pxNPC = GetNPC();
	// Kept squared so that Update can compare without a root: a reach of 2 m is stored as 4. An
	// owner that is no NPC gets a reach of 0.
	const f32 fReach = pxNPC ? pxNPC->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_MELEE].m_fMaxDistance : 0.0f;
	m_fMeleeRangeSq = fReach * fReach;
	return true;
}

void Quor_Project_Behaviour_Melee::Deactivate()
{
	// Undoes what Activate changed in the brain and the tactical system, which would otherwise
	// outlast the behaviour.
	m_pxBrain->SetCurrentTargetGuid(kuNoGuid);
	m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(true);
	DestroyChildren();
}

void Quor_Project_Behaviour_Melee::Pause() { m_pxBrain->StandStill(); }

void Quor_Project_Behaviour_Melee::ResetState()
{
	// Goes through SwitchToState so that a walker still on its way is destroyed. The target is
	// kept.
	SwitchToState(UNSET);
	SetMeleeFlag(kuIsAttacking, false);
	m_fMeleeTimer = 0.0f;
	SetFinished(false);
	SetInError(false);
	m_bRecentlySwitchedTarget = false;
	m_fRecentlySwitchedTimer = 0.0f;
}

void Quor_Project_Behaviour_Melee::SwitchToState(u32 uState)
{
	// Compared with the old state before it is overwritten. Switching from heading to heading
	// keeps the walker.
	if (m_eState == HEADING_TOWARDS_TARGET && uState != HEADING_TOWARDS_TARGET)
		DestroyChildWithType(GetTo::TYPE);
	if (uState == MELEEING)
		m_fMeleeTimer = 0.0f;
	if (uState == HEADING_TOWARDS_TARGET)
		PlayFirstSightingLine();
	m_eState = State(uState);
	m_fStateTimer = 0.0f;
}

void Quor_Project_Behaviour_Melee::PlayFirstSightingLine() const
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (s_bFirstSightingLinePlayed || !pxSelf || pxSelf->m_uSkinID != kuFirstSightingSkin)
		return;
	const Vand_ServerEntity_Actor* apxCandidates[] = {
		Vand_ServerEntity_Tovik::s_xList.Find(m_uTargetThreatGuid),
		Vand_ServerActor_NPC::FindBuddyForMetaGUID(kuTovikMetaGuid),
		Vand_ServerEntity_Jorv::s_xList.Find(m_uTargetThreatGuid),
		Vand_ServerActor_NPC::FindBuddyForMetaGUID(kuJorvMetaGuid),
	};
	// The first active candidate in the order above speaks. The flag is set only then, so a
	// sighting with no active candidate leaves the line for a later one.
	for (const Vand_ServerEntity_Actor* pxCandidate : apxCandidates)
	{
		if (pxCandidate && pxCandidate->IsActive())
		{
			pxCandidate->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_GRUM_FIRST_SIGHTED);
			s_bFirstSightingLinePlayed = true;
			return;
		}
	}
}

bool Quor_Project_Behaviour_Melee::CreateGetToBehaviour(const Kelvo_Vector_3& xActorPosition, u32 uTargetGuid)
{
	return GetTo::CreateMovementChild(this, GetTo::TYPE,
									  Quor_Msg_Create_Movement_Behaviour::Make(xActorPosition, kfWalkUpRange, uTargetGuid, false, false));
}

void Quor_Project_Behaviour_Melee::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	// Looked up by its guid on each update, so that no pointer is held to an actor that may have
	// gone in between.
	Vand_ServerEntity_Actor* pxTarget = FindHatedTarget(m_uTargetThreatGuid);
	if (!pxTarget)
	{
		SetFinished(true);
		return;
	}
	Vand_ServerEntity_Actor& rxSelf = *m_pxBrain->m_pxMyServerActor;
	const Vand_ServerActor_NPC* pxNPC = GetNPC();
	const bool bIsUsingWeapon = pxNPC && pxNPC->m_uWeapon != 0;
	const f32 fFireDelay = pxNPC ? pxNPC->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_MELEE].m_fFireDelay : 0.0f;

	if (IsAttacking())
	{
		m_fAttackingTimer += fTimeslice;
		if (m_fAttackingTimer > kfAttackingTime)
			SetMeleeFlag(kuIsAttacking, false);
	}
	// The target may change here, so the distance and the walk below use the actor returned, not
	// the one found above.
	pxTarget = UpdateTargetSwitch(fTimeslice, m_fRecentlySwitchedTimer, m_bRecentlySwitchedTarget, m_uTargetThreatGuid, pxTarget);
	if (!pxTarget)
		return;

	const Kelvo_Vector_3 xToTarget = pxTarget->GetPosition() - rxSelf.GetPosition();
	const bool bBlocking = rxSelf.IsBlocking();
	// With a stored 4, a target at an offset of (1, 0, 1.5) is in reach, as 1 + 2.25 = 3.25.
	// Blocking rules out a strike at any distance.
	const bool bShouldMelee = xToTarget.MagnitudeSquared() <= m_fMeleeRangeSq && !bBlocking;
	m_fStateTimer += fTimeslice;

	switch (m_eState)
	{
	case UNSET:
		if (bShouldMelee)
			SwitchToState(MELEEING);
		else if (bBlocking)
			TurnTowards(xToTarget, fTimeslice);
		else if (CreateGetToBehaviour(pxTarget->GetPosition(), m_uTargetThreatGuid))
		{
			// The walker is made before the switch. It survives because SwitchToState destroys one
			// only when the old state was heading.
			SwitchToState(HEADING_TOWARDS_TARGET);
			SetInError(false);
		}
		else
			SetInError(true);
		break;
	case HEADING_TOWARDS_TARGET:
		if (bBlocking)
			TurnTowards(xToTarget, fTimeslice);
		// Reach is tested before the walker, so the walk is cut short as soon as the target can be
		// struck.
		if (bShouldMelee)
			SwitchToState(MELEEING);
		else
			FollowWalker(bBlocking);
		break;
	case MELEEING:
		UpdateMeleeing(xToTarget, bShouldMelee, bIsUsingWeapon, fFireDelay, fTimeslice);
		break;
	default:
		SwitchToState(UNSET);
		break;
	}
}

void Quor_Project_Behaviour_Melee::FollowWalker(bool bBlocking)
{
	const Quor_Behaviour* pxWalker = GetChildWithType(this, GetTo::TYPE, false);
	if (pxWalker && pxWalker->IsFinished())
	{
		if (!bBlocking)
			m_pxBrain->StandStill();
		// Arrival does not mean reach, since the target may have moved or the weapon's reach may
		// be under the walker's 1 m; UNSET measures again.
		SwitchToState(UNSET);
	}
	else if (!pxWalker || pxWalker->IsInError())
		SwitchToState(UNSET);
}

void Quor_Project_Behaviour_Melee::UpdateMeleeing(const Kelvo_Vector_3& xToTarget, bool bShouldMelee, bool bIsUsingWeapon,
												  f32 fFireDelay, float fTimeslice)
{
	if (bIsUsingWeapon)
		m_pxBrain->SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	else
		m_pxBrain->StandStill();
	TurnTowards(xToTarget, fTimeslice);
	// For unit vectors a dot product of 0.9 is an angle of about 26 degrees. Turning too far away
	// or losing reach goes back through UNSET, and re-entering MELEEING starts the fire delay from
	// zero.
	if (!bShouldMelee || FacingDot(xToTarget) < kfStrikeFacingDot)
	{
		SwitchToState(UNSET);
		return;
	}
	m_fMeleeTimer += fTimeslice;
	m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimReady);
	if (m_fMeleeTimer > fFireDelay)
		Strike(fFireDelay, bIsUsingWeapon);
}

void Quor_Project_Behaviour_Melee::Strike(f32 fFireDelay, bool bIsUsingWeapon)
{
	if (Tactics::IsTargetBeingAttacked(m_uTargetThreatGuid))
	{
		// With a fire delay of 2 seconds and a draw of 0.25 the timer restarts at 0.5, leaving 1.5
		// seconds until the next try.
		m_fMeleeTimer = fFireDelay * Kelvo_Random::s_xSharedGenerator.NextUnit();
		return;
	}
	// A fire delay of 2 seconds holds the target for 1.5, so the hold runs out before this
	// attacker is ready again.
	Tactics::RegisterTargetBeingAttacked(m_uTargetThreatGuid, fFireDelay - kfRegistryShortening);
	if (bIsUsingWeapon)
	{
		// UpdateMeleeing has just set the ready flag in this same update, so it is taken off again
		// to leave the swing alone.
		m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimReady);
		m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimSwing);
	}
	else
		m_pxBrain->m_pxMyServerActor->RequestPunch(true);
	// Update clears this flag once the timer started below passes one second.
	SetMeleeFlag(kuIsAttacking, true);
	m_fAttackingTimer = 0.0f;
	m_fMeleeTimer = 0.0f;
}
