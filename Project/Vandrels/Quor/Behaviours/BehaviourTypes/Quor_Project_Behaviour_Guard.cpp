#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Guard.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/Kelvo_ServerNode_OrientedNode.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

Quor_Project_Behaviour_Guard::~Quor_Project_Behaviour_Guard() = default;

bool Quor_Project_Behaviour_Guard::Activate()
{
	const Vand_ServerNode_GuardZone* pxZone = Vand_ServerNode_GuardZone::FindGuardZone(m_pxBrain->m_uCurrentGuardZone);
	if (!pxZone)
		return false;
	m_fMinWaitTime = pxZone->m_fMinWaitTime;
	m_fMaxWaitTime = pxZone->m_fMaxWaitTime;
	return true;
}

void Quor_Project_Behaviour_Guard::Deactivate()
{
	DestroyChildren();
	if (m_eState == AT_GP)
	{
		FreeCurrentPoint();
		m_eState = UNSET;
		m_fStateTimer = 0.0f;
	}
}

void Quor_Project_Behaviour_Guard::Update(float fTimeslice)
{
	if (IsFinished())
		return;
	m_fStateTimer += fTimeslice;
	switch (m_eState)
	{
	case UNSET:
		StartWalking();
		break;
	case HEADING_TO_NEW_GP:
		UpdateWalking();
		break;
	case AT_GP:
		UpdateWaiting(fTimeslice);
		break;
	}
}

void Quor_Project_Behaviour_Guard::StartWalking()
{
	m_pxBrain->StandStill();
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Msg_Create_GetToNewGP::MSG_ID,
															sizeof(Quor_Msg_Create_GetToNewGP), 0, nullptr);
	if (!pxMessage)
		return;
	if (pxMessage->GetData())
	{
		Quor_Msg_Create_GetToNewGP* pxData = pxMessage->GetPayloadToFill<Quor_Msg_Create_GetToNewGP>();
		pxData->m_uCurrentGuardPoint = m_uCurrentGuardPoint;
		pxData->m_uPreviousGuardPoint = m_uPreviousGuardPoint;
		if (CreateChildWithType(Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE, pxMessage))
		{
			m_eState = HEADING_TO_NEW_GP;
			m_fStateTimer = 0.0f;
			m_uPreviousGuardPoint = m_uCurrentGuardPoint;
		}
	}
	Kelvo_Network::DestroyMessage(pxMessage);
}

void Quor_Project_Behaviour_Guard::UpdateWalking()
{
	auto* pxWalker = static_cast<Quor_Project_Behaviour_Shared_GetToNewGuardPoint*>(
		GetChildWithType(this, Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE, false));
	if (pxWalker && pxWalker->IsFinished())
	{
		m_uCurrentGuardPoint = pxWalker->m_uCurrentGuardPoint;
		DestroyChildWithType(Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE);
		m_fWaitTime = m_fMinWaitTime + (m_fMaxWaitTime - m_fMinWaitTime) * Kelvo_Random::s_xSeededGenerator.NextUnit();
		m_eState = AT_GP;
		m_fStateTimer = 0.0f;
	}
	else if (!pxWalker || pxWalker->IsInError())
	{
		DestroyChildWithType(Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE);
		m_eState = UNSET;
		m_fStateTimer = 0.0f;
	}
}

void Quor_Project_Behaviour_Guard::UpdateWaiting(float fTimeslice)
{
	if (const auto* pxPoint = dynamic_cast<const Kelvo_ServerNode_OrientedNode*>(
			Kelvo_ServerEntity_Node::FindNode(m_uCurrentGuardPoint)))
		m_pxBrain->m_pxTacticalSystem->RotateToOrientation(pxPoint->m_xOrientation, fTimeslice, kfTurnRate);
	if (m_fStateTimer >= m_fWaitTime)
	{
		m_eState = UNSET;
		m_fStateTimer = 0.0f;
		FreeCurrentPoint();
	}
	else
		m_pxBrain->StandStill();
}

void Quor_Project_Behaviour_Guard::FreeCurrentPoint() const
{
	if (Kelvo_ServerEntity_Node* pxPoint = Kelvo_ServerEntity_Node::FindNode(m_uCurrentGuardPoint))
		pxPoint->m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
}
