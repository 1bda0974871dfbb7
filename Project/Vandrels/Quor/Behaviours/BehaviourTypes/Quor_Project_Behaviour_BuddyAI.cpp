/*
 * Keeps a partner following the player and has it fight threats near that player, through one
 * child behaviour at a time. Update first settles dazes, a partner that may not move and a guard
 * zone, then runs the step of the current state. Following leads to a fight through ThreatToJoin
 * and StartFight, and UpdateFighting leads back through FollowAgain. The state and its child have
 * to change together, because ResetState and the fight step find the child to destroy from the
 * state. UNSET is the common fallback: with no child left, the next update tries to follow again.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_BuddyAI.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_FollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_Dazed.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

namespace
{
typedef Quor_Project_Behaviour_FollowActor Follow;

// A missing child counts as ended, so a fight whose child has gone returns to following instead of
// waiting for it.
bool HasEnded(const Quor_Behaviour* pxChild) { return !pxChild || pxChild->IsFinished() || pxChild->IsInError(); }
} // namespace

Quor_Project_Behaviour_BuddyAI::~Quor_Project_Behaviour_BuddyAI() = default;

u32 Quor_Project_Behaviour_BuddyAI::ChildTypeOf(u32 uState)
{
	switch (uState)
	{
	case DAZED:
		return Quor_Project_Behaviour_Shared_Dazed::TYPE;
	case FOLLOWING:
		return Follow::TYPE;
	case MELEEING:
		return TYPE_MELEE;
	case RANGE_ATTACKING:
		return TYPE_RANGED;
	default:
		return 0;
	}
}

const char* Quor_Project_Behaviour_BuddyAI::GetDebugState() const
{
	switch (m_eState)
	{
	case MELEEING:
		return "Melee Attack";
	case FOLLOWING:
		return "Following";
	case RANGE_ATTACKING:
		return "Range Attack";
	default:
		return m_pxBrain->CanMove() ? "UNSET" : "Set Not to Move";
	}
}

// The timer restarts on each call, even when the state stays the same.
void Quor_Project_Behaviour_BuddyAI::SetState(State eState)
{
	m_eState = eState;
	m_fStateTimer = 0.0f;
}

// An owner GUID other than 999 marks a player that a human controls, and the first such player
// ends the search. Otherwise the loop runs out and the last player visited is returned.
Vand_ServerEntity_Player* Quor_Project_Behaviour_BuddyAI::ThePlayer()
{
	Vand_ServerEntity_Player* pxLast = nullptr;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		pxLast = xIt.GetCurrent();
		if (pxLast->m_uOwnerGUID != kuNoGuid)
			return pxLast;
	}
	return pxLast;
}

// The child comes from the brain unlinked, so on the path without a player it must be handed back
// to the brain here; DestroyChildren would not reach it. The GUID to follow is set before linking,
// so the child is never linked without someone to follow.
bool Quor_Project_Behaviour_BuddyAI::CreateFollowPlayerBehaviour(Vand_ServerEntity_Player* pxPlayer)
{
	Quor_Behaviour* pxMade = m_pxBrain->CreateBehaviour(Follow::TYPE, nullptr);
	if (!pxMade)
		return false;
	if (!pxPlayer)
		pxPlayer = ThePlayer();
	if (!pxPlayer)
	{
		m_pxBrain->DestroyBehaviour(pxMade);
		return false;
	}
	static_cast<Follow*>(pxMade)->m_uActorToFollowGuid = pxPlayer->GetGuid();
	LinkChild(pxMade);
	return true;
}

bool Quor_Project_Behaviour_BuddyAI::Activate()
{
	// A failure leaves the state UNSET, and Update then tries again through FollowAgain.
	if (CreateFollowPlayerBehaviour(nullptr))
		SetState(FOLLOWING);
	return true;
}

void Quor_Project_Behaviour_BuddyAI::Deactivate()
{
	DestroyChildren();
	SetState(UNSET);
}

void Quor_Project_Behaviour_BuddyAI::Pause() { m_pxBrain->StandStill(); }

// The child type is looked up from the state, so the child must be destroyed before the state
// becomes UNSET.
void Quor_Project_Behaviour_BuddyAI::ResetState()
{
	if (const u32 uChild = ChildTypeOf(m_eState))
		DestroyChildWithType(uChild);
	m_pxBrain->StandStill();
	SetState(UNSET);
}

// CreateFollowPlayerBehaviour only links the child, so it is fetched again and activated here. If
// none was made the state is UNSET, which makes a later update try once more.
void Quor_Project_Behaviour_BuddyAI::FollowAgain(Vand_ServerEntity_Player* pxPlayer)
{
	Quor_Behaviour* pxFollow = nullptr;
	if (CreateFollowPlayerBehaviour(pxPlayer))
		pxFollow = GetChildWithType(this, Follow::TYPE, false);
	if (pxFollow)
	{
		pxFollow->DoActivate();
		SetState(FOLLOWING);
	}
	else
		SetState(UNSET);
}

// Squared, to compare with squared distances without a root: a minimum of 5 gives 25. Without an
// NPC the result is 0, which no squared distance is below.
f32 Quor_Project_Behaviour_BuddyAI::RangedMinSq() const
{
	const Vand_ServerActor_NPC* pxSelf = GetNPC();
	const f32 fMin = pxSelf ? pxSelf->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_RANGED].m_fMinDistance : 0.0f;
	return fMin * fMin;
}

// The distance runs from the remembered position of the threat to the player, not to the partner.
// A threat 15 m from the player gives 225, over the 169 limit, so it counts only for a partner
// with a ranged attack whose maximum is at least 15. Both limits are inclusive.
bool Quor_Project_Behaviour_BuddyAI::NearPlayer(const Quor_Knowledge* pxThreat, const Vand_ServerEntity_Player& rxPlayer) const
{
	if (!pxThreat)
		return false;
	const f32 fDistanceSq = (pxThreat->m_xPosition - rxPlayer.GetPosition()).MagnitudeSquared();
	if (fDistanceSq <= kfEngageRangeSq)
		return true;
	if (!m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasRangedAttack))
		return false;
	const Vand_ServerActor_NPC* pxSelf = GetNPC();
	const f32 fMax = pxSelf ? pxSelf->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_RANGED].m_fMaxDistance : 0.0f;
	return fDistanceSq <= fMax * fMax;
}

// Vision first (threats that are not players), then hearing.
const Quor_Knowledge* Quor_Project_Behaviour_BuddyAI::ThreatToJoin(const Vand_ServerEntity_Player& rxPlayer) const
{
	// Only the closest threat of each sense is tested. When the closest one seen is too far from
	// the player, hearing still gets its turn.
	const Quor_Project_Knowledge_System* pxKnowledge = m_pxBrain->m_pxKnowledgeSystem;
	if (!pxKnowledge)
		return nullptr;
	if (pxKnowledge->m_pxProjectVision)
		if (const Quor_Knowledge* pxSeen = pxKnowledge->m_pxProjectVision->GetClosestNonPlayerThreatKnowledge(); NearPlayer(pxSeen, rxPlayer))
			return pxSeen;
	if (pxKnowledge->m_pxProjectHearing)
		if (const Quor_Knowledge* pxHeard = pxKnowledge->m_pxProjectHearing->GetClosestThreatKnowledge(); NearPlayer(pxHeard, rxPlayer))
			return pxHeard;
	return nullptr;
}

void Quor_Project_Behaviour_BuddyAI::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (!pxSelf)
		return;
	// A daze is handled before the movement check, so a partner that is both dazed and unable to
	// move still gets its Dazed child. If that child cannot be made the state stays as it was, and
	// the next update tries again.
	if (pxSelf->IsDazed() && m_eState != DAZED)
	{
		if (ReplaceChildrenWithType(Quor_Project_Behaviour_Shared_Dazed::TYPE))
			SetState(DAZED);
	}
	else if (!pxSelf->IsDazed() && !m_pxBrain->CanMove())
	{
		ResetState();
		return;
	}

	if (m_pxBrain->m_uCurrentGuardZone != kuNoGuid)
	{
		// The reset removes the current state's child before the manager is asked for, so when
		// this behaviour next runs without a zone it starts from UNSET and follows anew.
		ResetState();
		const Quor_Msg_Create_Behaviour_WithGuid xGuard{0u, TYPE_GRUNT, pxSelf->GetGuid(), 0.0f};
		m_pxBrain->SendToOwner(Quor_Project_Brain::MSG_CREATE_BEHAVIOUR, &xGuard, sizeof(xGuard));
		return;
	}

	// Without a player to stay with, the partner waits where it is.
	Vand_ServerEntity_Player* pxPlayer = ThePlayer();
	if (!pxPlayer)
	{
		m_pxBrain->StandStill();
		return;
	}
	const f32 fPlayerDistanceSq = (pxPlayer->GetPosition() - pxSelf->GetPosition()).MagnitudeSquared();
	m_fStateTimer += fTimeslice;

	switch (m_eState)
	{
	case UNSET:
		// A new follow child is made only when no child is left, which avoids adding a second one.
		if (!m_pxChild)
			FollowAgain(pxPlayer);
		break;
	case DAZED:
		if (!pxSelf->IsDazed())
		{
			DestroyChildWithType(Quor_Project_Behaviour_Shared_Dazed::TYPE);
			SetState(UNSET);
		}
		break;
	case FOLLOWING:
		UpdateFollowing(*pxPlayer, fPlayerDistanceSq, fTimeslice);
		break;
	case MELEEING:
	case RANGE_ATTACKING:
		UpdateFighting(pxPlayer, fPlayerDistanceSq);
		break;
	}
}

void Quor_Project_Behaviour_BuddyAI::UpdateFollowing(const Vand_ServerEntity_Player& rxPlayer, f32 fPlayerDistanceSq, float fTimeslice)
{
	// The threat must be near the player and the player near the partner. A threat whose source
	// entity has gone changes nothing: the follow child is kept until a later update. The range
	// for choosing the attack uses the source's real position, not the remembered one.
	const Quor_Knowledge* pxThreat = ThreatToJoin(rxPlayer);
	if (pxThreat && fPlayerDistanceSq <= kfLeashRangeSq)
	{
		const Vand_ServerEntity_Actor* pxSource = Vand_ServerEntity_Actor::FindEntity(pxThreat->m_uSourceGuid);
		if (!pxSource)
			return;
		const f32 fTargetDistanceSq = (pxSource->GetPosition() - m_pxBrain->m_pxMyServerActor->GetPosition()).MagnitudeSquared();
		DestroyChildWithType(Follow::TYPE);
		StartFight(fTargetDistanceSq);
		return;
	}
	// The partner turns to the player only while the follow child stands still, so the turn does
	// not compete with its walking.
	const auto* pxFollow = static_cast<const Follow*>(GetChildWithType(this, Follow::TYPE, false));
	if (pxFollow && pxFollow->m_eState == Follow::STANDING_STILL)
		pxFollow->FaceActor(rxPlayer, fTimeslice);
}

// Inside the ranged minimum a partner with a ranged attack closes in to melee even without a melee
// attack of its own.
void Quor_Project_Behaviour_BuddyAI::StartFight(f32 fTargetDistanceSq)
{
	// With a ranged minimum of 5 (25 squared), a target at 4 m gives 16 and starts melee, while
	// one at 6 m gives 36 and starts the ranged attack. A partner with only melee uses it at any
	// distance, and one with neither attack goes to UNSET.
	const bool bRanged = m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasRangedAttack);
	const bool bMelee = m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasMeleeAttack);
	if ((bRanged && fTargetDistanceSq < RangedMinSq()) || (!bRanged && bMelee))
		SetState(CreateChildWithType(TYPE_MELEE, nullptr) ? MELEEING : UNSET);
	else if (bRanged)
		SetState(CreateChildWithType(TYPE_RANGED, nullptr) ? RANGE_ATTACKING : UNSET);
	else
		SetState(UNSET);
}

void Quor_Project_Behaviour_BuddyAI::UpdateFighting(Vand_ServerEntity_Player* pxPlayer, f32 fPlayerDistanceSq)
{
	const bool bMeleeing = m_eState == MELEEING;
	const u32 uChild = bMeleeing ? TYPE_MELEE : TYPE_RANGED;
	// The leash is tested against the player's distance, so a fight is dropped even when it is
	// going on: at 16 m the square is 256, over 225. The attack child goes before the follow child
	// is made.
	if (HasEnded(GetChildWithType(this, uChild, false)) || fPlayerDistanceSq > kfLeashRangeSq)
	{
		DestroyChildWithType(uChild);
		m_pxBrain->StandStill();
		FollowAgain(pxPlayer);
		return;
	}
	const Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(m_pxBrain->GetCurrentTargetGuid());
	if (!pxTarget)
		return;
	const f32 fTargetDistanceSq = (pxTarget->GetPosition() - m_pxBrain->m_pxMyServerActor->GetPosition()).MagnitudeSquared();
	// Both comparisons are strict, so a target exactly at the minimum causes no switch. Changing
	// to melee here needs the melee flag, unlike the start of a fight.
	const bool bSwitch = bMeleeing ? m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasRangedAttack) && fTargetDistanceSq > RangedMinSq()
								   : m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasMeleeAttack) && fTargetDistanceSq < RangedMinSq();
	// The new attack is made before the old one goes, so a child that cannot be made keeps the fight.
	if (bSwitch && CreateChildWithType(bMeleeing ? TYPE_RANGED : TYPE_MELEE, nullptr))
	{
		// uChild still names the old attack, so the new child just made is not touched.
		DestroyChildWithType(uChild);
		m_pxBrain->StandStill();
		SetState(bMeleeing ? RANGE_ATTACKING : MELEEING);
	}
}
