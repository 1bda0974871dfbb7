/*
 * Runs a patrol between guard points that a nearby playable character can interrupt. Each update
 * first looks for a reason to flee, then steps the current state: UNSET makes a walker, its
 * arrival starts the wait, and the end of the wait or of a flight leads back to UNSET.
 * SwitchToState is the one place where states change; it destroys the child of the state being
 * left, so callers must take what they need from that child beforehand. New children are made
 * before the switch, which is sound because they belong to the state being entered.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_RoVerezo.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Msg_Create_Movement_Behaviour.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToNewGuardPoint Walker;
typedef Quor_Project_Behaviour_Shared_GetAwayFromPosition Flight;
} // namespace

Quor_Project_Behaviour_RoVerezo::~Quor_Project_Behaviour_RoVerezo() = default;

bool Quor_Project_Behaviour_RoVerezo::Activate()
{
	if (!TakeGuardZoneWaits(m_fMinWaitTime, m_fMaxWaitTime))
		return false;
	u32 uListed = 0;
	// The count check also guards the array: the fourth character found ends the loop. GUIDs are
	// stored, not pointers, so each one is looked up again before use.
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done() && uListed < kuMaxPlayerCharacters;
		 xIt.Next())
		if (Vand_ClientEntity_Actor::IsPlayerCharacter(xIt.GetCurrent()->m_eCharacterType))
			m_auPlayerCharacterGuids[uListed++] = xIt.GetCurrent()->GetGuid();
	return true;
}

void Quor_Project_Behaviour_RoVerezo::Deactivate() { DestroyChildren(); }

const char* Quor_Project_Behaviour_RoVerezo::GetDebugState() const
{
	switch (m_eState)
	{
	case AT_GP:
		return "At GuardPoint";
	case HEADING_TO_NEW_GP:
		return "Heading to GP";
	case RUNNING_AWAY:
		return "Running Away";
	default:
		return "UNSET";
	}
}

void Quor_Project_Behaviour_RoVerezo::SwitchToState(u32 uState)
{
	// These tests read the state being left, so m_eState may only change after them.
	if (m_eState == HEADING_TO_NEW_GP)
		DestroyChildWithType(Walker::TYPE);
	else if (m_eState == RUNNING_AWAY)
		DestroyChildWithType(Flight::TYPE);
	if (uState == AT_GP)
		m_fWaitTime = m_fMinWaitTime + (m_fMaxWaitTime - m_fMinWaitTime) * Kelvo_Random::s_xSeededGenerator.NextUnit();
	else if (uState == RUNNING_AWAY)
	{
		FreeCurrentPoint();
		if (m_pxBrain->m_pxMyServerActor)
			m_pxBrain->m_pxMyServerActor->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_FLEE);
	}
	m_eState = State(uState);
	m_fStateTimer = 0.0f;
}

void Quor_Project_Behaviour_RoVerezo::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	// This runs before the switch, so a flight that starts now is already the state handled below.
	if (m_eState != RUNNING_AWAY)
		StartFlightFromNearCharacter();
	m_fStateTimer += fTimeslice;
	switch (m_eState)
	{
	case UNSET:
		StartWalking();
		break;
	case AT_GP:
		UpdateWaiting(fTimeslice);
		break;
	case HEADING_TO_NEW_GP:
	{
		const auto* pxWalker = static_cast<const Walker*>(GetChildWithType(this, Walker::TYPE, false));
		if (!pxWalker || pxWalker->IsInError())
			SwitchToState(UNSET); // without its walker the state would wait for ever
		else if (pxWalker->IsFinished())
		{
			// The point is copied first because SwitchToState destroys the walker that holds it.
			m_uCurrentGuardPoint = pxWalker->m_uCurrentGuardPoint;
			SwitchToState(AT_GP);
		}
		break;
	}
	case RUNNING_AWAY:
	{
		const Quor_Behaviour* pxFlight = GetChildWithType(this, Flight::TYPE, false);
		// Whatever way the flight ended, the next update checks the characters again before a new
		// walk begins, so one still near starts another flight.
		if (!pxFlight || pxFlight->IsFinished() || pxFlight->IsInError())
			SwitchToState(UNSET);
		break;
	}
	}
}

void Quor_Project_Behaviour_RoVerezo::StartFlightFromNearCharacter()
{
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	if (!pxSelf)
		return;
	for (u32 uGuid : m_auPlayerCharacterGuids)
	{
		const Vand_ServerEntity_Actor* pxCharacter = Vand_ServerEntity_Actor::FindEntity(uGuid);
		// Squared distances are compared: 4 m gives 16 and starts a flight, exactly 5 m gives 25
		// and does not. The first match in list order is taken, even if a later one is nearer.
		if (!pxCharacter || (pxCharacter->GetPosition() - pxSelf->GetPosition()).MagnitudeSquared() >= kfFleeStartDistanceSquared)
			continue;
		Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Msg_Create_Movement_Behaviour::MSG_ID,
																sizeof(Quor_Msg_Create_Movement_Behaviour), 0, nullptr);
		// Giving up here leaves the state as it was, so the next update tries again; the same goes
		// for a child that could not be made.
		if (!pxMessage)
			return;
		if (pxMessage->GetData())
		{
			*pxMessage->GetPayloadToFill<Quor_Msg_Create_Movement_Behaviour>() =
				Quor_Msg_Create_Movement_Behaviour::Make(pxCharacter->GetPosition(), kfFleeRange, uGuid, true, false);
			if (CreateChildWithType(Flight::TYPE, pxMessage))
				SwitchToState(RUNNING_AWAY);
		}
		// The message is still owned here after the child has been made from it, so it is
		// destroyed whether or not that worked.
		Kelvo_Network::DestroyMessage(pxMessage);
		return;
	}
}

void Quor_Project_Behaviour_RoVerezo::StartWalking()
{
	if (!CreateGuardPointWalker(m_uCurrentGuardPoint, m_uPreviousGuardPoint))
		return; // tried again at the next update
	SwitchToState(HEADING_TO_NEW_GP);
	// The shift waits until the walker exists, as CreateGuardPointWalker needs the older previous
	// point and a failed try must leave both as they were. The current point changes only on
	// arrival.
	m_uPreviousGuardPoint = m_uCurrentGuardPoint;
}

void Quor_Project_Behaviour_RoVerezo::UpdateWaiting(float fTimeslice)
{
	FaceGuardPoint(m_uCurrentGuardPoint, fTimeslice, kfTurnRate);
	if (m_fStateTimer >= m_fWaitTime)
	{
		SwitchToState(UNSET);
		// The point is given up but its number stays in m_uCurrentGuardPoint, where StartWalking
		// reads it for the next walk.
		FreeCurrentPoint();
	}
	else
		m_pxBrain->StandStill();
}

void Quor_Project_Behaviour_RoVerezo::ResetState()
{
	// This must come before the switch, which overwrites the state tested. The end of a wait and
	// the start of a flight free the point themselves.
	if (m_eState == AT_GP)
		FreeCurrentPoint();
	SwitchToState(UNSET);
	SetFinished(false);
	SetInError(false);
}

void Quor_Project_Behaviour_RoVerezo::FreeCurrentPoint() const { FreeGuardPoint(m_uCurrentGuardPoint); }
