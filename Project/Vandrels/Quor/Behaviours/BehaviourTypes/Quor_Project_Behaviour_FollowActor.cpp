/*
 * Compares the squared distance to the followed actor with a set of limits and moves the character
 * by means of a walker child. Update first starts a walk when the distance leaves the band, then
 * lets the step of the state slow, stop or give up that walk in the same frame.
 * CreateMovementBehaviour makes the new walker before SwitchToState ends the one of the previous
 * state. With the defaults a chase starts beyond 12 m but stops inside 6 m, and this gap keeps the
 * character from flipping between moving and standing.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_FollowActor.h"

#include <cmath>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
typedef Quor_Project_Behaviour_Shared_GetAwayFromPosition GetAway;

bool IsRunning(const Quor_Behaviour* pxWalker) { return pxWalker && !pxWalker->IsFinished() && !pxWalker->IsInError(); }
} // namespace

Quor_Project_Behaviour_FollowActor::~Quor_Project_Behaviour_FollowActor() = default;

bool Quor_Project_Behaviour_FollowActor::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Project_Brain::MSG_CREATE_BEHAVIOUR)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Behaviour_WithGuid>())
		m_uActorToFollowGuid = pxData->m_uGuid;
	return true;
}

// HandleMessage must have stored a GUID first; after a message without a payload it is still 999
// and activation fails.
bool Quor_Project_Behaviour_FollowActor::Activate() { return m_uActorToFollowGuid != kuNoGuid; }

void Quor_Project_Behaviour_FollowActor::Deactivate() { DestroyChildren(); }

void Quor_Project_Behaviour_FollowActor::ResetState()
{
	SwitchToState(STANDING_STILL);
	SetFinished(false);
	SetInError(false);
}

const char* Quor_Project_Behaviour_FollowActor::GetDebugState() const
{
	switch (m_eState)
	{
	case MOVING_AWAY:
		return "Moving Away";
	case MOVING_CLOSER:
		return "Moving Closer";
	case STANDING_STILL:
		return "Standing Still";
	default:
		return "Unset";
	}
}

void Quor_Project_Behaviour_FollowActor::SwitchToState(u32 uState)
{
	// Only the walker of the state being left is destroyed; a switch to the same state leaves the
	// walker alone.
	if (uState != m_eState)
	{
		if (m_eState == MOVING_CLOSER)
			DestroyChildWithType(GetTo::TYPE);
		else if (m_eState == MOVING_AWAY)
			DestroyChildWithType(GetAway::TYPE);
	}
	if (uState == STANDING_STILL)
		m_pxBrain->StandStill();
	m_eState = uState;
}

bool Quor_Project_Behaviour_FollowActor::CreateMovementBehaviour(u32 uType, const Kelvo_Vector_3& xPosition)
{
	const bool bGetTo = uType == GetTo::TYPE;
	// Getting away aims for the good distance, 6 m from the default square of 36. The test keeps a
	// negative square out of the root.
	const f32 fRange = bGetTo ? kfCloseInRange : (m_fGoodDistanceSq > 0.0f ? std::sqrt(m_fGoodDistanceSq) : 0.0f);
	return GetTo::CreateMovementChild(
		this, uType, Quor_Msg_Create_Movement_Behaviour::Make(xPosition, fRange, m_uActorToFollowGuid, false, !bGetTo));
}

void Quor_Project_Behaviour_FollowActor::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(m_uActorToFollowGuid);
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (!pxActor || !pxSelf)
	{
		SetFinished(true);
		SetInError(true);
		return;
	}
	const f32 fDistanceSq = (pxActor->GetPosition() - pxSelf->GetPosition()).MagnitudeSquared();

	// The state test keeps a new walker from being made on every update while the actor stays too
	// near.
	if (fDistanceSq < m_fMinDistanceSq && m_eState != MOVING_AWAY)
	{
		if (CreateMovementBehaviour(GetAway::TYPE, pxActor->GetPosition()))
		{
			SwitchToState(MOVING_AWAY);
			if (auto* pxWalker = static_cast<GetAway*>(GetChildWithType(this, GetAway::TYPE, false)))
				pxWalker->SetGetToFlag(GetTo::kuWalkDontRun, true);
		}
		else
			SwitchToState(STANDING_STILL);
	}
	else if (fDistanceSq > m_fMaxDistanceSq && m_eState != MOVING_CLOSER)
		SwitchToState(CreateMovementBehaviour(GetTo::TYPE, pxActor->GetPosition()) ? MOVING_CLOSER : STANDING_STILL);

	switch (m_eState)
	{
	case MOVING_AWAY:
		// With the defaults the limit is 9 + 4 = 13, about 3.6 m, while backing away starts below
		// 3 m.
		if (fDistanceSq > m_fMinDistanceSq + kfStopBackingAwayMarginSq)
		{
			SwitchToState(STANDING_STILL);
			FaceActor(*pxActor, fTimeslice);
		}
		else if (!IsRunning(m_pxChild))
			SwitchToState(STANDING_STILL);
		break;
	case MOVING_CLOSER:
		UpdateMovingCloser(fDistanceSq, *pxActor, fTimeslice);
		break;
	case STANDING_STILL:
		m_pxBrain->StandStill();
		break;
	case UNSET:
		m_eState = STANDING_STILL;
		break;
	default:
		// A state number from LAST_FOLLOW_ACTOR_STATE up lands here. It does not tell which walker
		// is linked, so both types are removed.
		DestroyChildWithType(GetTo::TYPE);
		DestroyChildWithType(GetAway::TYPE);
		m_eState = STANDING_STILL;
		break;
	}
}

void Quor_Project_Behaviour_FollowActor::UpdateMovingCloser(f32 fDistanceSq, const Vand_ServerEntity_Actor& rxActor,
														  float fTimeslice)
{
	auto* pxWalker = static_cast<GetTo*>(GetChildWithType(this, GetTo::TYPE, false));
	// With the defaults the chase ends below 36 (6 m), goes at a walk from there to 61 (about 7.8
	// m) and at a run beyond that.
	if (fDistanceSq < m_fGoodDistanceSq)
	{
		// pxWalker must not be used after this call, since the child it points to is destroyed.
		DestroyChildWithType(GetTo::TYPE);
		m_pxBrain->StandStill();
		m_eState = STANDING_STILL;
		FaceActor(rxActor, fTimeslice);
	}
	else if (fDistanceSq <= m_fGoodDistanceSq + m_fWalkingBufferDistanceSq)
	{
		if (pxWalker)
			pxWalker->SetGetToFlag(GetTo::kuWalkDontRun, true);
	}
	else if (!IsRunning(pxWalker))
		SwitchToState(STANDING_STILL);
	else
		pxWalker->SetGetToFlag(GetTo::kuWalkDontRun, false);
}

// Needs the brain's own actor and tactical system. Update has checked the actor before it calls
// this, and a caller elsewhere must make sure of it too.
void Quor_Project_Behaviour_FollowActor::FaceActor(const Vand_ServerEntity_Actor& rxActor, float fTimeslice) const
{
	Kelvo_Vector_3 xDirection = rxActor.GetPosition() - m_pxBrain->m_pxMyServerActor->GetPosition();
	xDirection.Normalise();
	m_pxBrain->m_pxTacticalSystem->RotateToDirection(xDirection, fTimeslice, kfTurnRate);
}
