/*
 * Keeps a mob member near its leader and, while it stands still, brings it back towards the mob's
 * centre with a child walker. Update first tries to make a striker its attack order; failing that
 * it runs either the inherited follow or the centre walk, and m_eMobState tells which. During the
 * walk the follow's own Update is skipped, so the leader's distance is tested here instead. The
 * walker pointer and m_eMobState have to change together.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobFollowActor.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Touch.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
} // namespace

Quor_Project_Behaviour_MobFollowActor::Quor_Project_Behaviour_MobFollowActor(Quor_Project_Brain* pxBrain)
	: Quor_Project_Behaviour_FollowActor(pxBrain, TYPE)
{
	Kelvo_RandomGenerator& rxRandom = Kelvo_Random::s_xSharedGenerator;
	// The three ranges do not overlap: the smallest ends at 16, below the good one's 20, and the
	// good one ends at 56, below the largest's 64. So smallest < good < largest holds for any
	// draw, and a change to one range must keep that order.
	m_fMaxDistanceSq = 64.0f + 80.0f * rxRandom.NextUnit();
	m_fMinDistanceSq = 4.0f + 12.0f * rxRandom.NextUnit();
	m_fGoodDistanceSq = 20.0f + 36.0f * rxRandom.NextUnit();
}

Quor_Project_Behaviour_MobFollowActor::~Quor_Project_Behaviour_MobFollowActor() = default;

void Quor_Project_Behaviour_MobFollowActor::ResetState()
{
	// The inherited reset knows nothing of m_pxWalkToMobCentreBehaviour, so the walker is dropped
	// and the pointer cleared before it runs.
	if (IsWalkingToMobCentre())
		StopWalkingToMobCentre();
	Quor_Project_Behaviour_FollowActor::ResetState();
}

const char* Quor_Project_Behaviour_MobFollowActor::GetDebugState() const
{
	const bool bWalking = IsWalkingToMobCentre();
	switch (m_eState)
	{
	case MOVING_AWAY:
		return bWalking ? "error: Walking to Mob centre and moving away." : "Moving Away";
	case MOVING_CLOSER:
		return bWalking ? "error: Walking to Mob centre and moving closer." : "Moving Closer";
	case STANDING_STILL:
		return bWalking ? "Moving to Mob Centre" : "Standing Still";
	default:
		return "Unset";
	}
}

bool Quor_Project_Behaviour_MobFollowActor::WalkToMobCentre()
{
	// The caller sets m_xMobCentreWeAreHeadingTo before this and m_eMobState after success. The
	// tiny range aims the walker at the centre itself; Update ends the walk earlier, at the drawn
	// distance.
	Quor_Behaviour* pxWalker = GetTo::CreateMovementBehaviour(
		m_pxBrain, GetTo::TYPE, Quor_Msg_Create_Movement_Behaviour::Make(m_xMobCentreWeAreHeadingTo, kfCentreRange, kuNoGuid, true, true));
	if (!pxWalker)
		return false;
	if (!pxWalker->DoActivate())
	{
		m_pxBrain->DestroyBehaviour(pxWalker);
		return false;
	}
	LinkChild(pxWalker);
	m_pxWalkToMobCentreBehaviour = static_cast<GetTo*>(pxWalker);
	return true;
}

void Quor_Project_Behaviour_MobFollowActor::StopWalkingToMobCentre()
{
	// State and pointer are cleared first, so a repeated call finds no walker; only one that
	// UnlinkChild takes off is destroyed.
	m_eMobState = MOB_UNSET;
	Quor_Behaviour* pxWalker = m_pxWalkToMobCentreBehaviour;
	m_pxWalkToMobCentreBehaviour = nullptr;
	if (pxWalker && UnlinkChild(pxWalker))
	{
		pxWalker->DoDeactivate();
		m_pxBrain->DestroyBehaviour(pxWalker);
	}
}

bool Quor_Project_Behaviour_MobFollowActor::OrderAttackOnStriker()
{
	Quor_Project_Sense_Touch* pxTouch = m_pxBrain->m_pxKnowledgeSystem ? m_pxBrain->m_pxKnowledgeSystem->m_pxProjectTouch : nullptr;
	const Quor_Knowledge* pxThreat = pxTouch ? pxTouch->GetClosestThreatKnowledge() : nullptr;
	if (!pxThreat)
		return false;
	const Vand_ServerEntity_Actor* pxStriker = Vand_ServerEntity_Actor::FindEntity(pxThreat->m_uSourceGuid);
	if (!pxStriker || !pxStriker->IsActive() || !(pxStriker->m_fHealth > 0.0f))
		return false;
	return m_pxBrain->HandleMobOrder(pxStriker->GetGuid());
}

void Quor_Project_Behaviour_MobFollowActor::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	// The order pushes a mob action above this behaviour, which pauses it.
	if (OrderAttackOnStriker())
		return;

	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (!IsWalkingToMobCentre())
		Quor_Project_Behaviour_FollowActor::Update(fTimeslice);
	else
	{
		const Vand_ServerEntity_Actor* pxLeader = Vand_ServerEntity_Actor::FindEntity(m_uActorToFollowGuid);
		if (pxLeader && pxSelf && (pxLeader->GetPosition() - pxSelf->GetPosition()).MagnitudeSquared() > m_fMaxDistanceSq)
		{
			// The leader has run off: the follow's own walker takes over. The walk to the centre is
			// dropped first, so that the follow never takes the centre's walker (a child of the same
			// type) for its own.
			StopWalkingToMobCentre();
			Quor_Project_Behaviour_FollowActor::Update(fTimeslice);
		}
	}
	if (IsFinished() || !pxSelf)
		return;

	const bool bStanding = m_eState == STANDING_STILL;
	if (bStanding && !IsWalkingToMobCentre())
	{
		const Kelvo_Vector_3& xCentre = Quor_Project_Route_Manager::s_xMobCentre;
		if ((xCentre - pxSelf->GetPosition()).MagnitudeSquared() > kfDriftDistanceSq)
		{
			m_xMobCentreWeAreHeadingTo = xCentre;
			// A squared distance: a draw of 0.5 gives 18.5, a stop about 4.3 m from the centre.
			// The top, 36, equals kfDriftDistanceSq, so a walk cannot start already arrived; a
			// higher top would end some walks at once.
			m_fIdealDistanceFromMobCentre = 1.0f + 35.0f * Kelvo_Random::s_xSharedGenerator.NextUnit();
			if (WalkToMobCentre())
			{
				m_eMobState = WALKING_TO_MOB_CENTRE;
				m_fWalkingToMobCentreTimer = 0.0f;
				m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimMobIdle);
			}
		}
		else if (const Vand_ServerEntity_Actor* pxLeader = Vand_ServerEntity_Actor::FindEntity(m_uActorToFollowGuid))
			FaceActor(*pxLeader, fTimeslice);
	}
	else if (!bStanding && IsWalkingToMobCentre())
		StopWalkingToMobCentre();
	else if (bStanding && IsWalkingToMobCentre())
	{
		m_fWalkingToMobCentreTimer += fTimeslice;
		const GetTo* pxWalker = m_pxWalkToMobCentreBehaviour;
		const bool bArrived =
			(m_xMobCentreWeAreHeadingTo - pxSelf->GetPosition()).MagnitudeSquared() <= m_fIdealDistanceFromMobCentre;
		// A walk cut off by the time limit is not resumed: the next Update runs the follow again,
		// and a member still standing too far out draws a new distance and starts afresh.
		if (bArrived || !pxWalker || pxWalker->IsFinished() || pxWalker->IsInError() ||
			m_fWalkingToMobCentreTimer >= kfMaxWalkTime)
			StopWalkingToMobCentre();
		else
			m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimMobIdle);
	}
}
