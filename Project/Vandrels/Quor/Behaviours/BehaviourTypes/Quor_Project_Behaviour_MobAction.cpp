/*
 * Makes one mob member act on one target: an actor to fight, or a destructible object to break,
 * build, repair or wait at. SetTargetGuid settles which kind it is and Activate chooses the first
 * state. After that PerFrameUpdate finds the target, reports to the object, may turn on a striker
 * and does the state's work, in that order. UNSET makes a walker child, and coming into range or
 * reaching the slot leads to a work state. SwitchToState keeps the walker, the brain flags and the
 * member's requests in step with the state. At an object the member holds a slot, which ResetState
 * and Deactivate give up.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobAction.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobGetTo.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Touch.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
typedef Quor_Project_Behaviour_MobGetTo MobGetTo;
typedef Vand_ServerEntity_DestructibleObject Destructible;
typedef Vand_ServerActor_NPC NPC;
constexpr u32 kuMobTargetAttack = 0;
constexpr u32 kuMobTargetBuild = 1;
constexpr u32 kuMobTargetWait = 2;
constexpr u32 kuMobTargetRepair = 3;
const Kelvo_Vector_3 kxMemberRaise(0.0f, -0.1f, 0.0f); // the world's Y axis points down

// An actor still worth fighting.
Vand_ServerEntity_Actor* LiveActor(u32 uGuid)
{
	Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(uGuid);
	// A dazed actor counts as no target although it still has health.
	return pxActor && pxActor->IsActive() && pxActor->m_fHealth > 0.0f && !pxActor->IsDazed() ? pxActor : nullptr;
}
} // namespace

Quor_Project_Behaviour_MobAction::~Quor_Project_Behaviour_MobAction() = default;

// Looked up in the mob list on each call and null for an owner not in it, so callers test the
// result.
Vand_ServerActor_NPC* Quor_Project_Behaviour_MobAction::Member() const { return NPC::s_xMob.Find(m_pxBrain->GetOwnerGuid()); }

Vand_ServerEntity_DestructibleObject* Quor_Project_Behaviour_MobAction::TargetObject() const
{
	// Null for an actor target, which makes GiveUpSlot do nothing there. It depends on both the
	// flag and the guid, so neither may be reset before the slot is given up.
	return m_bAttackingNonActor ? Destructible::FindObject(m_uTargetGuid) : nullptr;
}

bool Quor_Project_Behaviour_MobAction::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Project_Brain::MSG_CREATE_BEHAVIOUR)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Behaviour_WithGuid>())
		SetTargetGuid(pxData->m_uGuid);
	return true;
}

void Quor_Project_Behaviour_MobAction::SetTargetGuid(u32 uGuid)
{
	m_uTargetGuid = uGuid;
	const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(uGuid);
	const Destructible* pxObject = Destructible::FindObject(uGuid);
	// An actor is preferred to an object of the same guid. A target that exists but is dead, dazed
	// or used up only finishes the behaviour; a guid that names nothing also puts it in error.
	// Activate refuses once it is finished.
	if (pxActor && LiveActor(uGuid))
	{
		m_bAttackingNonActor = false;
		m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuMobAttackingNonActor, false);
		m_pxBrain->SetCurrentTargetGuid(uGuid);
		// Starts the time in which a striker is ignored. Its timer is not zeroed here but in
		// ResetState, which PerFrameUpdate calls before it changes targets.
		m_bRecentlySwitchedTarget = true;
	}
	else if (!pxActor && pxObject && pxObject->m_fHealth > 0.0f)
	{
		m_bAttackingNonActor = true;
		m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuMobAttackingNonActor, true);
		m_pxBrain->SetCurrentTargetGuid(uGuid);
	}
	else
	{
		SetFinished(true);
		if (!pxActor && !pxObject)
			SetInError(true);
	}
}

const Kelvo_Vector_3* Quor_Project_Behaviour_MobAction::FindOrTakeSlot(Destructible& rxObject) const
{
	const u32 uOwn = m_pxBrain->GetOwnerGuid();
	// The slot already held is asked for first, so calling this on every frame does not join the
	// member twice. Null means that the object gave it no place.
	const Kelvo_Vector_3* pxSlot = rxObject.GetMyAttractorPosition(uOwn);
	if (!pxSlot && rxObject.AddMobMember(uOwn))
		pxSlot = rxObject.GetMyAttractorPosition(uOwn);
	return pxSlot;
}

u32 Quor_Project_Behaviour_MobAction::WorkState(const Destructible& rxObject)
{
	switch (rxObject.m_uMobTargetType)
	{
	case kuMobTargetAttack:
		return ATTACKING_OBJECT;
	case kuMobTargetBuild:
		return BUILDING_OBJECT;
	case kuMobTargetWait:
		return WAIT_AT_OBJECT;
	case kuMobTargetRepair:
		return REPAIRING_OBJECT;
	default:
		return UNSET;
	}
}

f32 Quor_Project_Behaviour_MobAction::AttackRangeSq(f32 fDistanceSq) const
{
	NPC* pxMember = Member();
	// Not a pure query, as it can drop the ranged request. With a ranged weapon for 5 to 20 m, a
	// distance of 10 m gives 100 > 25 and a squared range of 400. At 4 m, 16 is not above 25, so
	// the request is cleared and the melee range holds from then on, until the request is made
	// again.
	if (!pxMember || !pxMember->HasNPCFlag(NPC::kuMobRangedAttackRequested))
		return kfMeleeRangeSq;
	const Vand_Weapon_Data& rxRanged = pxMember->m_axWeaponData[NPC::WEAPON_RANGED];
	if (fDistanceSq > rxRanged.m_fMinDistance * rxRanged.m_fMinDistance)
		return rxRanged.m_fMaxDistance * rxRanged.m_fMaxDistance;
	pxMember->SetNPCFlag(NPC::kuMobRangedAttackRequested, false); // too near: hand to hand
	return kfMeleeRangeSq;
}

bool Quor_Project_Behaviour_MobAction::CreateGetToBehaviour(const Kelvo_Vector_3& xPosition, bool bCallActivate)
{
	// Made under MobGetTo's factory type, yet looked up and destroyed elsewhere under GetTo::TYPE.
	Quor_Behaviour* pxWalker = GetTo::CreateMovementBehaviour(
		m_pxBrain, MobGetTo::FACTORY_TYPE, Quor_Msg_Create_Movement_Behaviour::Make(xPosition, kfWalkerRange, m_uTargetGuid, true, false));
	if (!pxWalker)
		return false;
	// Activate passes false and only links the walker; PerFrameUpdate passes true, and a walker
	// that fails to activate is destroyed before it is linked.
	if (bCallActivate && !pxWalker->DoActivate())
	{
		m_pxBrain->DestroyBehaviour(pxWalker);
		return false;
	}
	LinkChild(pxWalker);
	return true;
}

void Quor_Project_Behaviour_MobAction::SwitchToState(u32 uState)
{
	// PerFrameUpdate asks for the attacking state on every frame in range. Without this return the
	// timers and the spoken line would start again each time.
	if (m_eState == uState)
		return;
	if (m_eState == HEADING_TOWARDS_TARGET)
	{
		m_pxBrain->StandStill();
		DestroyChildWithType(GetTo::TYPE);
	}
	NPC* pxMember = Member();
	// The range test and the table of lines both rely on the work states being contiguous and in
	// the table's order: ATTACKING_ACTOR reads index 0. A new work state needs its own entry in
	// the table.
	if (uState >= ATTACKING_ACTOR && uState <= WAIT_AT_OBJECT)
	{
		// A random start keeps members that arrive together from swinging in step.
		m_fActionTimer = Kelvo_Random::s_xSharedGenerator.NextUnit();
		m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuUseAnimMovement, false);
		m_pxBrain->ResetCodeAnimFlags();
		if (pxMember)
		{
			static const VAND_DIALOGUE_ACTIONNAMES s_aeLines[] = {
				VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_ATTACKING_ENEMY, VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_DESTROYING_OBJECT,
				VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_BUILDING_OBJECT, VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_BUILDING_OBJECT,
				VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_CURRENTLY_WAITING};
			pxMember->PlayDialogueEvent(s_aeLines[uState - ATTACKING_ACTOR]);
			// Building and repairing raise the attack request and the build request together;
			// waiting raises only its own.
			const bool bBuild = uState == BUILDING_OBJECT || uState == REPAIRING_OBJECT;
			if (uState == WAIT_AT_OBJECT)
				pxMember->SetNPCFlag(NPC::kuMobWaitRequested, true);
			else
				pxMember->SetNPCFlag(NPC::kuMobAttackRequested, true);
			if (bBuild)
				pxMember->SetNPCFlag(NPC::kuMobBuildRequested, true);
		}
	}
	else
	{
		if (pxMember)
			pxMember->SetNPCFlag(NPC::kuMobAttackRequested | NPC::kuMobBuildRequested | NPC::kuMobWaitRequested, false);
		m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuUseAnimMovement, true);
		// Only the branch for states without work clears this, so a caller may set it just before
		// switching to a work state.
		m_bAtTargetPosition = false;
	}
	m_eState = uState;
	m_fStateTimer = 0.0f;
}

void Quor_Project_Behaviour_MobAction::GiveUpSlot() const
{
	if (Destructible* pxObject = TargetObject())
		pxObject->RemoveMobMember(m_pxBrain->GetOwnerGuid());
}

void Quor_Project_Behaviour_MobAction::ClearBrainTargetIfOurs() const
{
	// A brain that has meanwhile been given another target keeps it.
	if (m_pxBrain->GetCurrentTargetGuid() == m_uTargetGuid)
		m_pxBrain->SetCurrentTargetGuid(kuNoGuid);
}

void Quor_Project_Behaviour_MobAction::ResetState()
{
	SwitchToState(UNSET);
	// The slot and the brain's target are found through m_uTargetGuid, so both are dealt with
	// before it is cleared.
	GiveUpSlot();
	ClearBrainTargetIfOurs();
	m_uTargetGuid = kuNoGuid;
	m_bRecentlySwitchedTarget = false;
	m_fRecentlySwitchedTimer = 0.0f;
}

void Quor_Project_Behaviour_MobAction::Deactivate()
{
	// Must come before the guid and the object flag are reset below, since the object is found
	// through them.
	GiveUpSlot();
	ClearBrainTargetIfOurs();
	m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuUseAnimMovement, true);
	NPC* pxMember = Member();
	if (pxMember)
		pxMember->SetNPCFlag(NPC::kuMobRequests, false);
	DestroyChildren();
	// Set directly and not through SwitchToState, which is why the movement flag, the member's
	// requests and the children are dealt with by hand above.
	m_eState = UNSET;
	m_fStateTimer = 0.0f;
	m_uTargetGuid = kuNoGuid;
	m_bAttackingNonActor = false;
	m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuMobAttackingNonActor, false);
	m_fActionTimer = 0.0f;
	m_bAtTargetPosition = false;
	// Spoken on every deactivation of a member, whether or not the target was dealt with.
	if (pxMember)
		pxMember->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_TASK_COMPLETE);
}

void Quor_Project_Behaviour_MobAction::Pause() { m_pxBrain->StandStill(); }

const char* Quor_Project_Behaviour_MobAction::GetDebugState() const
{
	switch (m_eState)
	{
	case HEADING_TOWARDS_TARGET:
		return "Heading Towards Target";
	case ATTACKING_ACTOR:
		return "Attacking Actor";
	case ATTACKING_OBJECT:
		return "Attacking Object";
	case BUILDING_OBJECT:
		return "Building Object";
	case REPAIRING_OBJECT:
		return "Repairing Object";
	case WAIT_AT_OBJECT:
		return "Waiting at Target";
	default:
		return "UNSET";
	}
}

bool Quor_Project_Behaviour_MobAction::Activate()
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (!pxSelf || IsFinished())
		return false;
	const Kelvo_Vector_3 xSelf = pxSelf->GetPosition();
	if (!m_bAttackingNonActor)
	{
		const Vand_ServerEntity_Actor* pxTarget = LiveActor(m_uTargetGuid);
		// Hostility is tested here, at the start; the check on each frame covers only whether the
		// actor is still worth fighting.
		if (!pxTarget || pxSelf->m_aeAllegianceReaction[pxTarget->m_eAllegiance] != VAND_ALLEGIANCE_REACTION_HOSTILE)
			return false;
		const f32 fDistanceSq = (pxTarget->GetPosition() - xSelf).MagnitudeSquared();
		// A target already in range is attacked at once, with no walker made.
		if (fDistanceSq <= AttackRangeSq(fDistanceSq))
		{
			SwitchToState(ATTACKING_ACTOR);
			return true;
		}
		if (!CreateGetToBehaviour(pxTarget->GetPosition(), false))
			return false;
		SwitchToState(HEADING_TOWARDS_TARGET);
		return true;
	}
	Destructible* pxObject = TargetObject();
	if (!pxObject || !(pxObject->m_fHealth > 0.0f))
		return false;
	// Claims the slot before any walking, since its position is where the walk goes. It stays
	// claimed until GiveUpSlot.
	const Kelvo_Vector_3* pxSlot = FindOrTakeSlot(*pxObject);
	if (!pxSlot)
		return false;
	if ((*pxSlot - xSelf).MagnitudeSquared() <= kfAtSlotRangeSq)
	{
		// Needed before the switch: the attacking, building and repairing states fall back to
		// UNSET when it is false.
		m_bAtTargetPosition = true;
		SwitchToState(WorkState(*pxObject));
		return true;
	}
	if (!CreateGetToBehaviour(*pxSlot, false))
		return false;
	SwitchToState(HEADING_TOWARDS_TARGET);
	return true;
}

void Quor_Project_Behaviour_MobAction::StandAndSwing(float fTimeslice, f32 fSwingTime, u32 uSwingFlag)
{
	m_fActionTimer += fTimeslice;
	// The swing flag is raised for one frame and taken off on the next. With a swing time of 2
	// seconds and frames of 0.5, a timer at zero stays idle at 0.5, 1, 1.5 and 2, and the fifth
	// frame, at 2.5, swings.
	if (m_fActionTimer > fSwingTime)
	{
		m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimMobIdle);
		m_pxBrain->AddCodeAnimFlag(uSwingFlag);
		m_fActionTimer = 0.0f;
	}
	else
	{
		m_pxBrain->ClearCodeAnimFlag(uSwingFlag);
		m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimMobIdle);
	}
}

void Quor_Project_Behaviour_MobAction::PerFrameUpdate(float fTimeslice)
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (IsFinished() || !pxSelf)
		return;
	const Kelvo_Vector_3 xSelf = pxSelf->GetPosition() + kxMemberRaise;
	// For an actor both points are its position. For an object the member stands at its slot and
	// takes its facing from there, while the strike point is the object itself.
	Kelvo_Vector_3 xStandPoint(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 xStrikePoint(0.0f, 0.0f, 0.0f);
	const Kelvo_Euler_3* pxFacing = nullptr;
	bool bShouldMelee = false;

	// 1. The target.
	Destructible* pxObject = nullptr;
	if (!m_bAttackingNonActor)
	{
		const Vand_ServerEntity_Actor* pxTarget = LiveActor(m_uTargetGuid);
		if (!pxTarget)
		{
			SetFinished(true);
			return;
		}
		xStandPoint = xStrikePoint = pxTarget->GetPosition();
		const f32 fDistanceSq = (xStrikePoint - xSelf).MagnitudeSquared();
		bShouldMelee = fDistanceSq <= AttackRangeSq(fDistanceSq);
		// Coming into range during the walk also stops the member and destroys the walker, through
		// SwitchToState.
		if (bShouldMelee)
			SwitchToState(ATTACKING_ACTOR);
	}
	else
	{
		pxObject = TargetObject();
		const Kelvo_Vector_3* pxSlot = pxObject && pxObject->m_fHealth > 0.0f ? FindOrTakeSlot(*pxObject) : nullptr;
		// Only a member that is repairing finishes at full health; the other kinds of work ignore
		// it.
		const bool bRepaired = pxObject && m_eState == REPAIRING_OBJECT && pxObject->m_fHealth >= pxObject->m_fInitialHealth;
		if (!pxSlot || bRepaired)
		{
			SetFinished(true);
			return;
		}
		xStandPoint = *pxSlot;
		pxFacing = pxObject->GetMyAttractorOrientation(m_pxBrain->GetOwnerGuid());
		xStrikePoint = pxObject->GetPosition();
		// An object's walker is dealt with here, before the state's work. The switch destroys it,
		// so the heading case below does not take the arrival for a walk to repeat.
		if (m_pxChild && m_pxChild->IsFinished())
		{
			m_bAtTargetPosition = true;
			SwitchToState(WorkState(*pxObject));
		}
		else if (m_pxChild && m_pxChild->IsInError())
			SwitchToState(UNSET);
	}

	// 2. The object learns whether its member has arrived.
	if (pxObject)
		pxObject->UpdateMobMemberStatus(m_pxBrain->GetOwnerGuid(), m_bAtTargetPosition);

	// 3. A member that is hit turns on its attacker, once its target has been kept long enough.
	if (m_bRecentlySwitchedTarget)
	{
		m_fRecentlySwitchedTimer += fTimeslice;
		if (m_fRecentlySwitchedTimer >= Quor_Project_Tactical_System::s_fSwitchTargetTime)
			m_bRecentlySwitchedTarget = false;
	}
	Quor_Project_Sense_Touch* pxTouch = m_pxBrain->m_pxKnowledgeSystem ? m_pxBrain->m_pxKnowledgeSystem->m_pxProjectTouch : nullptr;
	// A member already fighting the actor that touches it stays with it; otherwise the closest
	// striker becomes the target, also for a member busy at an object.
	if (!m_bRecentlySwitchedTarget && pxTouch &&
		!(m_eState == ATTACKING_ACTOR && pxTouch->GetThreatKnowledgeOnGuid(m_pxBrain->GetCurrentTargetGuid())))
	{
		if (const Quor_Knowledge* pxStriker = pxTouch->GetClosestThreatKnowledge())
		{
			// The new target's stand point is only known next frame: the walk starts from there.
			const u32 uStriker = pxStriker->m_uSourceGuid;
			// ResetState has to run first: it gives up the slot by the old target's guid and
			// zeroes the hold timer. After SetTargetGuid it would wipe out the new target and its
			// hold.
			ResetState();
			SetTargetGuid(uStriker);
			return;
		}
	}

	// 4. The state's work.
	m_fStateTimer += fTimeslice;
	const Kelvo_Vector_3 xZero(0.0f, 0.0f, 0.0f);
	switch (m_eState)
	{
	case UNSET:
		// Tried again on every frame while no walker can be made. The error flag stands for that
		// time and is cleared by the first walk that starts.
		if (CreateGetToBehaviour(xStandPoint, true))
		{
			SwitchToState(HEADING_TOWARDS_TARGET);
			SetInError(false);
		}
		else
			SetInError(true);
		break;
	case HEADING_TOWARDS_TARGET:
	{
		const Quor_Behaviour* pxWalker = GetChildWithType(this, GetTo::TYPE, false);
		if (pxWalker && pxWalker->IsFinished())
		{
			// Arriving is not enough for an attack on an actor, which needs the range test above;
			// until that passes, UNSET starts another walk to where the target is now.
			m_pxBrain->StandStill();
			SwitchToState(UNSET);
		}
		else if (!pxWalker || pxWalker->IsInError())
			SwitchToState(UNSET);
		break;
	}
	case ATTACKING_ACTOR:
		m_pxBrain->SetLinVelocity(xZero);
		TurnTowards(xStrikePoint - xSelf, fTimeslice);
		// Range was measured earlier in this frame, so a target that has stepped away is followed
		// again rather than swung at.
		if (!bShouldMelee)
		{
			SwitchToState(UNSET);
			break;
		}
		// Starts from the random value set by SwitchToState, so the first swing comes sooner than
		// the later ones unless the draw was zero.
		m_fActionTimer += fTimeslice;
		m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimMobIdle);
		if (m_fActionTimer > kfActorSwingTime)
		{
			m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimMobIdle);
			m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimSwing);
			m_fActionTimer = 0.0f;
		}
		break;
	case ATTACKING_OBJECT:
	case BUILDING_OBJECT:
	case REPAIRING_OBJECT:
		m_pxBrain->SetLinVelocity(xZero);
		if (pxFacing)
			m_pxBrain->m_pxTacticalSystem->RotateToOrientation(*pxFacing, fTimeslice, kfTurnRate);
		// Without having arrived the member does no work and walks to its slot again.
		if (!m_bAtTargetPosition)
			SwitchToState(UNSET);
		else
			StandAndSwing(fTimeslice, kfObjectSwingTime,
						  m_eState == ATTACKING_OBJECT ? Quor_Project_Brain::kuCodeAnimSwing : kuCodeAnimBuildSwing);
		break;
	case WAIT_AT_OBJECT:
		m_pxBrain->SetLinVelocity(xZero);
		m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimMobIdle);
		// Waiting has no end of its own: this writes false on each frame until the object carries
		// the recall flag.
		SetFinished(pxObject && pxObject->HasDestructibleFlag(Destructible::kuRecallAllMobMembers));
		break;
	default:
		// A state value with no case of its own starts over from the walk.
		SwitchToState(UNSET);
		break;
	}
}
