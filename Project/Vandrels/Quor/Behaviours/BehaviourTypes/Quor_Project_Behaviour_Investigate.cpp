/*
 * Follows one sensed threat through turning, walking and a last look, driven by Update and a timer
 * that counts down. The threat's record is fetched afresh from the sense on each update, and the
 * behaviour ends as soon as the record is gone. Confirm is the common way to success from every
 * stage, and LeaveWalking is the way out of the walk, so that the walker child does not outlive
 * it.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Investigate.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Msg_Project_Brain.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

Quor_Project_Behaviour_Investigate::~Quor_Project_Behaviour_Investigate() = default;

bool Quor_Project_Behaviour_Investigate::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != MSG_CREATE)
		return false;
	// Without a payload the fields keep their values, at first vision, record 0 and source 999.
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_Investigate_Behaviour>())
	{
		m_uSenseType = u32(s32(pxData->m_iSenseID));
		m_uThreatKnowledgeID = pxData->m_uKnowledgeID;
		m_uThreatSourceGuid = pxData->m_uSourceGuid;
	}
	return true;
}

bool Quor_Project_Behaviour_Investigate::Activate() { return GetThreatKnowledge() != nullptr; }

void Quor_Project_Behaviour_Investigate::Deactivate() { DestroyChildren(); }

// The source is the fallback for an ID the sense no longer finds, so a newer record of the same
// source keeps the investigation going.
Quor_Knowledge* Quor_Project_Behaviour_Investigate::GetThreatKnowledge() const
{
	const Quor_Project_Knowledge_System* pxKnowledge = m_pxBrain->m_pxKnowledgeSystem;
	if (!pxKnowledge)
		return nullptr;
	Quor_Knowledge* pxFound = nullptr;
	if (m_uSenseType == kuSenseHearing && pxKnowledge->m_pxProjectHearing)
	{
		pxFound = pxKnowledge->m_pxProjectHearing->GetThreatKnowledgeWithID(m_uThreatKnowledgeID);
		if (!pxFound)
			pxFound = pxKnowledge->m_pxProjectHearing->GetThreatKnowledgeOnGuid(m_uThreatSourceGuid);
	}
	else if (m_uSenseType == kuSenseVision && pxKnowledge->m_pxProjectVision)
	{
		pxFound = pxKnowledge->m_pxProjectVision->GetThreatKnowledgeWithID(m_uThreatKnowledgeID);
		if (!pxFound)
			pxFound = pxKnowledge->m_pxProjectVision->GetThreatKnowledgeOnGuid(m_uThreatSourceGuid);
	}
	return pxFound;
}

void Quor_Project_Behaviour_Investigate::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	const Quor_Knowledge* pxThreat = GetThreatKnowledge();
	if (!pxThreat)
	{
		// The target found is left as it was, so 999 stays there unless an earlier run confirmed
		// one.
		LeaveWalking(LOST_THREAT, m_fStateTimer);
		SetFinished(true);
		return;
	}
	// Taken off before the state runs: from 0.5 with updates of 0.2 the timer reads 0.3, 0.1 and
	// -0.1, so the third update after the start ends the look.
	m_fStateTimer -= fTimeslice;
	switch (m_eState)
	{
	case UNSET:
		SetState(LOOKING_AROUND, kfLookTime);
		m_pxBrain->m_pxTacticalSystem->RotateToDirection(pxThreat->m_xDirection, fTimeslice, kfTurnRate);
		break;
	case LOOKING_AROUND:
		LookAround(*pxThreat, fTimeslice);
		break;
	case MOVING_TO_THREAT_POSITION:
	{
		// Tested before the walker is looked at, so a fresh record ends the walk even on the
		// update in which the walker arrives or fails.
		if (Confirm(*pxThreat))
			break;
		const Quor_Behaviour* pxWalker = GetChildWithType(this, Quor_Project_Behaviour_Shared_GetToPosition::TYPE, false);
		if (pxWalker && pxWalker->IsFinished())
		{
			m_pxBrain->AddCodeAnimFlag(kuCodeAnimSearch);
			LeaveWalking(GIVING_UP, kfGiveUpTime);
		}
		else if (!pxWalker || pxWalker->IsInError())
			LeaveWalking(UNSET, 0.0f);
		break;
	}
	case GIVING_UP:
		m_pxBrain->AddCodeAnimFlag(kuCodeAnimSearch);
		// Confirm finishes the behaviour itself when it succeeds; the block below is only for a
		// threat that stayed stale.
		if (m_fStateTimer < 0.0f && !Confirm(*pxThreat))
		{
			SetState(LOST_THREAT, 0.0f);
			SetFinished(true);
		}
		break;
	default: // found or lost, run again only once the finished flag was cleared
		SetState(UNSET, 0.0f);
		break;
	}
}

bool Quor_Project_Behaviour_Investigate::Confirm(const Quor_Knowledge& rxThreat)
{
	// An age of exactly 1.0 still confirms.
	if (rxThreat.m_fAge > kfConfirmedAge)
		return false;
	LeaveWalking(FOUND_THREAT, 0.0f);
	SetFinished(true);
	m_uTargetFoundGuid = rxThreat.m_uSourceGuid;
	return true;
}

void Quor_Project_Behaviour_Investigate::LookAround(const Quor_Knowledge& rxThreat, float fTimeslice)
{
	Quor_Project_Tactical_System& rxTactics = *m_pxBrain->m_pxTacticalSystem;
	rxTactics.RotateToDirection(rxThreat.m_xDirection, fTimeslice, kfTurnRate);
	// The order matters: nothing is confirmed before the look is over, and a character that cannot
	// move stays in this state, turning and testing the record on each update until it can.
	if (m_fStateTimer >= 0.0f || Confirm(rxThreat) || !m_pxBrain->CanMove())
		return;
	if (StartWalking(rxThreat))
		SetState(MOVING_TO_THREAT_POSITION, 0.0f);
	else if (m_pxBrain->m_pxMyServerActor)
		rxTactics.RotateToDirection(rxThreat.m_xPosition - m_pxBrain->m_pxMyServerActor->GetPosition(), fTimeslice,
									kfTurnRate);
}

bool Quor_Project_Behaviour_Investigate::StartWalking(const Quor_Knowledge& rxThreat)
{
	return Quor_Project_Behaviour_Shared_GetToPosition::CreateMovementChild(
		this, Quor_Project_Behaviour_Shared_GetToPosition::TYPE,
		Quor_Msg_Create_Movement_Behaviour::Make(rxThreat.m_xPosition, kfArrivalRange, kuNoGuid, false,
												 m_uSenseType == kuSenseHearing));
}

// Leaving the walk to the threat's position always ends the walker.
void Quor_Project_Behaviour_Investigate::LeaveWalking(State eState, f32 fTimer)
{
	// The old state must be read before SetState overwrites it, or the walker would be left
	// running.
	if (m_eState == MOVING_TO_THREAT_POSITION)
		DestroyChildWithType(Quor_Project_Behaviour_Shared_GetToPosition::TYPE);
	SetState(eState, fTimer);
}
