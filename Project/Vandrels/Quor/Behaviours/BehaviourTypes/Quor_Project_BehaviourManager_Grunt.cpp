/*
 * Runs an enemy as a state machine in which a child behaviour does the work of guarding,
 * investigating, being dazed or attacking. Update first deals with whatever overrides the state,
 * such as death, a lost target, a daze or leaving the guard zone, and then acts on the state
 * itself. A seen or heard threat starts an investigation; the entity that finds becomes the
 * target, and its distance selects the attack. State, target and child have to change together:
 * ResetStateTo uses the old state to know which child to destroy, so code that sets the state
 * directly must deal with the child itself.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Guard.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Investigate.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_Dazed.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

namespace
{
typedef Quor_Project_BehaviourManager_Grunt Grunt;

// Has static lifetime because ChooseAttackType keeps references to it when the brain's actor is
// not an NPC.
const Vand_Weapon_Data kxNoWeapon{};

// Both ends are excluded: with a band of 2 to 5, a distance of 3 is inside but 2 and 5 are not.
// ChooseAttackType picks up the far end with its own >= tests.
bool InBand(f32 fDistance, const Vand_Weapon_Data& rxWeapon)
{
	return rxWeapon.m_fMinDistance < fDistance && fDistance < rxWeapon.m_fMaxDistance;
}
} // namespace

Quor_Project_BehaviourManager_Grunt::~Quor_Project_BehaviourManager_Grunt() = default;

// Null when the brain's actor is not an NPC, which callers have to test for.
Vand_ServerActor_NPC* Quor_Project_BehaviourManager_Grunt::Enemy() const
{
	return dynamic_cast<Vand_ServerActor_NPC*>(m_pxBrain->m_pxMyServerActor);
}

// Zero means the state has no child to destroy, as with FOUND_TARGET. The dash and berserk attacks
// share one child type.
u32 Quor_Project_BehaviourManager_Grunt::ChildTypeOf(u32 uState)
{
	switch (uState)
	{
	case DAZED:
		return Quor_Project_Behaviour_Shared_Dazed::TYPE;
	case GUARDING:
		return Quor_Project_Behaviour_Guard::TYPE;
	case INVESTIGATING:
		return Quor_Project_Behaviour_Investigate::TYPE;
	case MELEEING:
		return TYPE_MELEE;
	case DASH_ATTACKING:
	case BERSERK_ATTACKING:
		return TYPE_DASH;
	case RANGE_ATTACKING:
		return TYPE_RANGED;
	default:
		return 0;
	}
}

const char* Quor_Project_BehaviourManager_Grunt::GetDebugState() const
{
	switch (m_eState)
	{
	case DAZED:
		return "Dazed";
	case GUARDING:
		return "Guarding";
	case INVESTIGATING:
		return "Investigating";
	case FOUND_TARGET:
		return "Found Target";
	case DASHING:
	case DASH_ATTACKING:
		return "Dash Attacking";
	case MELEEING:
		return "Melee Attacking";
	case BERSERK_ATTACKING:
		return "Berserk Attacking";
	case RANGE_ATTACKING:
		return "Ranged Attacking";
	default:
		return "UNSET";
	}
}

void Quor_Project_BehaviourManager_Grunt::SetState(u32 uState)
{
	m_eState = State(uState);
	m_fStateTimer = 0.0f;
}

// Touches neither the child nor the brain's movement, so a caller whose state has a child destroys
// it first.
void Quor_Project_BehaviourManager_Grunt::Forget()
{
	SetState(UNSET);
	m_uTargetGuid = kuNoGuid;
}

// The child is looked up from the old state, so it must go before SetState overwrites that. The
// target survives unless the new state is UNSET, which is how it carries over from FOUND_TARGET
// into an attack.
void Quor_Project_BehaviourManager_Grunt::ResetStateTo(s32 iTargetState)
{
	if (const u32 uChild = ChildTypeOf(m_eState))
		DestroyChildWithType(uChild);
	m_pxBrain->StandStill();
	SetState(u32(iTargetState));
	if (iTargetState == UNSET)
		m_uTargetGuid = kuNoGuid;
}

void Quor_Project_BehaviourManager_Grunt::Deactivate()
{
	DestroyChildren();
	Forget();
}

void Quor_Project_BehaviourManager_Grunt::Pause() { m_pxBrain->StandStill(); }

bool Quor_Project_BehaviourManager_Grunt::Investigate(s32 iSenseID, u32 uKnowledgeID, u32 uSourceGuid)
{
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Project_Behaviour_Investigate::MSG_CREATE,
															sizeof(Quor_Msg_Create_Investigate_Behaviour), 0, nullptr);
	if (!pxMessage || !pxMessage->GetData())
	{
		if (pxMessage)
			Kelvo_Network::DestroyMessage(pxMessage);
		return false;
	}
	auto* pxData = pxMessage->GetPayloadToFill<Quor_Msg_Create_Investigate_Behaviour>();
	pxData->m_uVersion = 0u;
	pxData->m_iSenseID = iSenseID;
	pxData->m_uKnowledgeID = uKnowledgeID;
	pxData->m_uSourceGuid = uSourceGuid;
	// The state changes only once the child exists. The message is needed just for the creation
	// and is destroyed here whether or not that worked.
	if (CreateChildWithType(Quor_Project_Behaviour_Investigate::TYPE, pxMessage))
		SetState(INVESTIGATING);
	Kelvo_Network::DestroyMessage(pxMessage);
	return true;
}

// A missing knowledge system, sense or threat gives false, which lets Update go on to try hearing.
bool Quor_Project_BehaviourManager_Grunt::CheckVisionKnowledge()
{
	Quor_Project_Sense_Vision* pxVision = m_pxBrain->m_pxKnowledgeSystem ? m_pxBrain->m_pxKnowledgeSystem->m_pxProjectVision : nullptr;
	const Quor_Knowledge* pxThreat = pxVision ? pxVision->GetClosestThreatKnowledge() : nullptr;
	return pxThreat && Investigate(pxThreat->m_iSenseID, pxThreat->m_uKnowledgeID, pxThreat->m_uSourceGuid);
}

bool Quor_Project_BehaviourManager_Grunt::CheckHearingKnowledge()
{
	Quor_Project_Sense_Hearing* pxHearing = m_pxBrain->m_pxKnowledgeSystem ? m_pxBrain->m_pxKnowledgeSystem->m_pxProjectHearing : nullptr;
	const Quor_Knowledge* pxThreat = pxHearing ? pxHearing->GetClosestThreatKnowledge() : nullptr;
	return pxThreat && Investigate(pxThreat->m_iSenseID, pxThreat->m_uKnowledgeID, pxThreat->m_uSourceGuid);
}

// First takes the attack whose band holds the distance, trying melee, dash, berserk, then ranged.
// If a choice is required, it then tries the reverse order for one whose maximum has been reached.
// With melee 0 to 2, dash 4 to 8 and ranged 6 to 15, a distance of 7 gives dash; 20 gives ranged
// and 3 gives melee, but only when a choice is required.
u32 Quor_Project_BehaviourManager_Grunt::ChooseAttackType(const Kelvo_Vector_3& xToTarget, bool bCanMove,
														  bool bCanStationaryFire, bool bMustChoose) const
{
	const Vand_ServerActor_NPC* pxEnemy = Enemy();
	auto Weapon = [pxEnemy](u32 uSlot) -> const Vand_Weapon_Data& { return pxEnemy ? pxEnemy->m_axWeaponData[uSlot] : kxNoWeapon; };
	const Vand_Weapon_Data& rxMelee = Weapon(Vand_ServerActor_NPC::WEAPON_MELEE);
	const Vand_Weapon_Data& rxDash = Weapon(Vand_ServerActor_NPC::WEAPON_DASH);
	const Vand_Weapon_Data& rxBerserk = Weapon(Vand_ServerActor_NPC::WEAPON_BERSERK);
	const Vand_Weapon_Data& rxRanged = Weapon(Vand_ServerActor_NPC::WEAPON_RANGED);
	const bool bMelee = bCanMove && m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasMeleeAttack);
	const bool bDash = bCanMove && m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasDashAttack);
	const bool bBerserk = bCanMove && m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasBerserkAttack);
	// Ranged depends on the firing argument, not on movement, so it is the one attack open to an
	// enemy that cannot move.
	const bool bRanged = bCanStationaryFire && m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasRangedAttack);
	const f32 fDistance = xToTarget.Magnitude();

	if (bMelee && InBand(fDistance, rxMelee))
		return MELEEING;
	if (bDash && InBand(fDistance, rxDash))
		return DASH_ATTACKING;
	if (bBerserk && InBand(fDistance, rxBerserk))
		return BERSERK_ATTACKING;
	if (bRanged && InBand(fDistance, rxRanged))
		return RANGE_ATTACKING;
	if (!bMustChoose)
		return UNSET;
	if (bRanged && fDistance >= rxRanged.m_fMaxDistance)
		return RANGE_ATTACKING;
	if (bBerserk && fDistance >= rxBerserk.m_fMaxDistance)
		return BERSERK_ATTACKING;
	if (bDash && fDistance >= rxDash.m_fMaxDistance)
		return DASH_ATTACKING;
	if (bMelee && fDistance >= rxMelee.m_fMaxDistance)
		return MELEEING;
	// Even a required choice can end here, when the target is nearer than the minimum of every
	// attack the enemy has.
	return UNSET;
}

bool Quor_Project_BehaviourManager_Grunt::SensesSomething() const
{
	const Quor_Project_Knowledge_System* pxKnowledge = m_pxBrain->m_pxKnowledgeSystem;
	if (!pxKnowledge)
		return false;
	bool bSeen = false;
	if (pxKnowledge->m_pxProjectVision)
		Quor_ForEachKnowledge(pxKnowledge->m_pxProjectVision->m_xVisionList, [&bSeen](Quor_Knowledge&) { return bSeen = true; });
	return bSeen || (pxKnowledge->m_pxProjectHearing && !pxKnowledge->m_pxProjectHearing->m_xSoundList.IsEmpty());
}

bool Quor_Project_BehaviourManager_Grunt::RequestAttack(s32 iAttackType)
{
	// Tested before the reset, so that a refusal leaves the current state and child as they were.
	if (!SensesSomething())
		return false;
	ResetStateTo(iAttackType);
	switch (iAttackType)
	{
	case MELEEING:
		return CreateChildWithType(TYPE_MELEE, nullptr);
	case RANGE_ATTACKING:
		return CreateChildWithType(TYPE_RANGED, nullptr);
	case DASH_ATTACKING:
	case BERSERK_ATTACKING:
	{
		Kelvo_Message* pxMessage =
			Kelvo_Network::CreateMessage(Quor_Msg_Create_Dash_Behaviour::MSG_ID, Quor_Msg_Create_Dash_Behaviour::kuPayloadSize, 0, nullptr);
		if (!pxMessage)
			return false;
		bool bMade = false;
		if (u8* pucData = static_cast<u8*>(pxMessage->GetData()))
		{
			// Clears the whole payload, so that everything but the berserk flag reaches the child
			// as zero.
			std::memset(pucData, 0, Quor_Msg_Create_Dash_Behaviour::kuPayloadSize);
			pxMessage->GetPayloadToFill<Quor_Msg_Create_Dash_Behaviour>()->m_bIsBerserk = iAttackType == BERSERK_ATTACKING;
			bMade = CreateChildWithType(TYPE_DASH, pxMessage);
		}
		Kelvo_Network::DestroyMessage(pxMessage);
		return bMade;
	}
	default:
		return false;
	}
}

// Rolls for a block only if the enemy is not stunned, is not in the middle of a melee attack,
// faces the target closely enough and is within reach.
void Quor_Project_BehaviourManager_Grunt::RollBlock(Vand_ServerActor_NPC& rxEnemy, const Vand_ServerEntity_Actor& rxTarget,
													const Kelvo_Vector_3& xToTarget) const
{
	if (rxEnemy.m_fStunTimer > 0.0f)
		return;
	if (m_eState == MELEEING)
		if (const auto* pxChild = static_cast<const Quor_Project_Behaviour*>(m_pxChild); pxChild && pxChild->IsAttacking())
			return;
	const Kelvo_Vector_3 xMine = rxEnemy.GetOrientation().GetColumn3();
	const Kelvo_Vector_3 xTheirs = rxTarget.GetOrientation().GetColumn3();
	// Compares the horizontal parts of the two orientations' third columns: for level unit
	// vectors, opposite directions give -1 and equal ones 1, so a low value means the two are
	// turned towards opposite sides.
	if (!(xMine.x * xTheirs.x + xMine.z * xTheirs.z < kfBlockFacingDot))
		return;
	// One unit beyond melee range: a maximum of 2 gives a reach of 3, compared as squares (9) to
	// avoid a square root.
	const f32 fReach = 1.0f + rxEnemy.m_axWeaponData[Vand_ServerActor_NPC::WEAPON_MELEE].m_fMaxDistance;
	if (xToTarget.MagnitudeSquared() > fReach * fReach)
		return;
	// The block chance is a percentage: at 25, a draw of 0.2 rolls 20 and blocks. A failed roll
	// also ends a block already in force.
	const f32 fRoll = 100.0f * Kelvo_Random::s_xSeededGenerator.NextUnit();
	rxEnemy.SetIsBlocking(fRoll <= m_pxBrain->m_fMeleeBlockChance);
}

// True means the state has been reset and the caller must not go on to choose an attack. The first
// argument is whatever ability the attack needs, which for ranged is firing.
bool Quor_Project_BehaviourManager_Grunt::AttackStateResets(bool bCanMove, bool bWaypointTest)
{
	if (!bCanMove)
	{
		ResetState();
		return true;
	}
	if (bWaypointTest)
	{
		const Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(m_uTargetGuid);
		if (pxTarget && pxTarget->IsTooFarOutsideWaypoints())
		{
			// What is known of the target goes before the reset, or the next update could start
			// investigating it again.
			if (m_pxBrain->m_pxKnowledgeSystem)
				m_pxBrain->m_pxKnowledgeSystem->DestroyKnowledgeByGuid(m_uTargetGuid);
			ResetState();
			return true;
		}
	}
	const Quor_Behaviour* pxChild = m_pxChild;
	if (pxChild && (pxChild->IsFinished() || pxChild->IsInError()))
	{
		ResetState();
		return true;
	}
	return false;
}

void Quor_Project_BehaviourManager_Grunt::ChooseAgain(const Kelvo_Vector_3& xToTarget, bool bCanMove, bool bCanFire)
{
	const u32 uType = ChooseAttackType(xToTarget, bCanMove, bCanFire, false);
	// With no band matching, the current attack carries on; asking for the same type again would
	// destroy its child and restart it.
	if (uType != UNSET && uType != m_eState)
		RequestAttack(s32(uType));
}

void Quor_Project_BehaviourManager_Grunt::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	Vand_ServerActor_NPC* pxEnemy = Enemy();
	if (!pxEnemy || !(pxEnemy->m_fHealth > 0.0f))
	{
		ResetState();
		return;
	}
	if (pxEnemy->m_uBehaviourManager == kuCompanionManager && m_pxBrain->m_uCurrentGuardZone == kuNoGuid)
	{
		ResetState();
		SetFinished(true);
		return;
	}

	// A target that has gone from the world is forgotten, so that the enemy does not stay in its
	// attack for ever.
	Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(m_uTargetGuid);
	if (m_uTargetGuid != kuNoGuid && !pxTarget)
	{
		ResetState();
		return;
	}
	Kelvo_Vector_3 xToTarget(0.0f, 0.0f, 0.0f);
	bool bTargetPunched = false;
	if (pxTarget)
	{
		// Runs from the target to the enemy, but only its length is used. It stays zero without a
		// target.
		xToTarget = pxEnemy->GetPosition() - pxTarget->GetPosition();
		bTargetPunched = pxTarget->PunchRecentlyRequested(true);
	}

	if (pxEnemy->IsDazed() && m_eState != DAZED)
	{
		// The state follows only if the child was made, so a failed attempt is repeated on the
		// next update.
		if (ReplaceChildrenWithType(Quor_Project_Behaviour_Shared_Dazed::TYPE))
			SetState(DAZED);
	}
	else if (pxTarget)
	{
		// Only the change from not punching to punching rolls, so a punch reported over several
		// updates gets one roll, not one for each.
		if (bTargetPunched && bTargetPunched != m_bLastTargetAttackingStatus)
			RollBlock(*pxEnemy, *pxTarget, xToTarget);
		m_bLastTargetAttackingStatus = bTargetPunched;
	}

	const bool bCanMove = m_pxBrain->CanMove();
	// Being able to move implies being able to fire; the flag matters only for an enemy that is
	// held in place.
	const bool bCanFire = bCanMove || m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuCanStationaryFire);
	if (!bCanMove && !bCanFire)
	{
		ResetState();
		return;
	}
	if (pxTarget && m_pxBrain->IsTooFarOutsideGuardZone())
	{
		if (m_pxBrain->m_pxKnowledgeSystem)
			m_pxBrain->m_pxKnowledgeSystem->DestroyKnowledgeByGuid(m_uTargetGuid);
		ResetState();
		return;
	}
	m_fStateTimer += fTimeslice;

	switch (m_eState)
	{
	case UNSET:
		// Vision comes first, and hearing is not asked once vision has started an investigation.
		if (CheckVisionKnowledge() || CheckHearingKnowledge())
			break;
		if (bCanMove && m_pxBrain->m_uCurrentGuardZone != kuNoGuid &&
			CreateChildWithType(Quor_Project_Behaviour_Guard::TYPE, nullptr))
			SetState(GUARDING);
		else
			m_pxBrain->StandStill();
		break;
	case DAZED:
		if (!pxEnemy->IsDazed())
		{
			DestroyChildWithType(Quor_Project_Behaviour_Shared_Dazed::TYPE);
			Forget();
		}
		break;
	case GUARDING:
		// By the time the guard child is destroyed, Investigate has already moved the state on, so
		// ResetStateTo could no longer find that child; it is removed by type instead.
		if (!bCanMove)
			ResetState();
		else if (CheckVisionKnowledge() || CheckHearingKnowledge())
			DestroyChildWithType(Quor_Project_Behaviour_Guard::TYPE);
		break;
	case INVESTIGATING:
		if (const auto* pxChild = dynamic_cast<const Quor_Project_Behaviour_Investigate*>(m_pxChild); pxChild && pxChild->IsFinished())
		{
			// Copied before the reset, which destroys the child that holds it.
			m_uTargetGuid = pxChild->m_uTargetFoundGuid;
			if (m_uTargetGuid != kuNoGuid)
				ResetStateTo(FOUND_TARGET);
			else
				ResetState();
		}
		break;
	case FOUND_TARGET:
		// The attack is chosen an update after the target was found, and a choice is required, so
		// a target beyond every band can still be attacked.
		if (!RequestAttack(s32(ChooseAttackType(xToTarget, bCanMove, bCanFire, true))))
			ResetState();
		break;
	case MELEEING:
		if (!AttackStateResets(bCanMove, true))
			ChooseAgain(xToTarget, bCanMove, bCanFire);
		break;
	case DASH_ATTACKING:
	case BERSERK_ATTACKING:
		// A dash or berserk attack under way is swapped for another only when its child allows it.
		if (!AttackStateResets(bCanMove, true))
			if (const auto* pxChild = static_cast<const Quor_Project_Behaviour*>(m_pxChild); pxChild && pxChild->CanChangeAttack())
				ChooseAgain(xToTarget, bCanMove, bCanFire);
		break;
	case RANGE_ATTACKING:
		// Passes the ability to fire and skips the waypoint test, so an enemy held in place can
		// keep shooting.
		if (!AttackStateResets(bCanFire, false))
			ChooseAgain(xToTarget, bCanMove, bCanFire);
		break;
	default:
		Forget();
		break;
	}
}
