/*
 * Sends a guarding character to the next point of its zone by way of a child walker. Activate
 * claims a point, plans the walker's route and links it; Update watches for the walker's arrival;
 * Deactivate removes the walker and gives back a claim that was not used. The claim is tracked
 * through m_uNextGuardPoint, which has to be set whenever a point is marked occupied.
 */
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
constexpr u32 kuNoGuid = 999;
} // namespace

Quor_Project_Behaviour_Shared_GetToNewGuardPoint::~Quor_Project_Behaviour_Shared_GetToNewGuardPoint() = default;

bool Quor_Project_Behaviour_Shared_GetToNewGuardPoint::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Msg_Create_GetToNewGP::MSG_ID)
		return false;
	if (const auto* pxData = pxMessage->GetPayload<Quor_Msg_Create_GetToNewGP>())
	{
		m_uCurrentGuardPoint = pxData->m_uCurrentGuardPoint;
		m_uPreviousGuardPoint = pxData->m_uPreviousGuardPoint;
	}
	// A matching message without a payload is still accepted and leaves both points as they were.
	return true;
}

bool Quor_Project_Behaviour_Shared_GetToNewGuardPoint::Activate()
{
	const Vand_ServerNode_GuardZone* pxZone = Vand_ServerNode_GuardZone::FindGuardZone(m_pxBrain->m_uCurrentGuardZone);
	if (!pxZone)
		return false;
	Vand_ServerNode_OrientedNode* pxPoint = pxZone->GetNextGuardPoint(m_uCurrentGuardPoint, m_uPreviousGuardPoint);
	if (!pxPoint)
		return false;
	// Stored before anything later can fail, so Deactivate can find the point and free it.
	m_uNextGuardPoint = pxPoint->GetGuid();
	pxPoint->m_uNodeFlags |= Kelvo_ServerEntity_Node::kuFlagOccupied;

	typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
	const Quor_Msg_Create_Movement_Behaviour xData = Quor_Msg_Create_Movement_Behaviour::Make(
		pxPoint->GetPosition(), Quor_Project_Tactical_System::s_fDefaultReachedTargetRange, kuNoGuid, false, pxZone->WalkToPoints());
	Quor_Behaviour* pxWalker = GetTo::CreateMovementBehaviour(m_pxBrain, GetTo::TYPE, xData);
	if (!pxWalker)
		return false;
	// Planning before linking shows a missing route at once, while the walker can still be
	// destroyed without unlinking. The walker's own Activate then keeps this route.
	if (!static_cast<GetTo*>(pxWalker)->SetRoute())
	{
		m_pxBrain->DestroyBehaviour(pxWalker);
		return false;
	}
	// The new point counts as current from the start of the walk, not from arrival.
	m_uCurrentGuardPoint = m_uNextGuardPoint;
	LinkChild(pxWalker);
	return true;
}

void Quor_Project_Behaviour_Shared_GetToNewGuardPoint::Deactivate()
{
	// Each child is unlinked before it is destroyed, so the parent never points at a dead one.
	while (Quor_Behaviour* pxChild = m_pxChild)
	{
		UnlinkChild(pxChild);
		m_pxBrain->DestroyBehaviour(pxChild);
	}
	// Finished means the character stands at the point, so its mark stays.
	if (IsFinished())
		return;
	if (Kelvo_ServerEntity_Node* pxPoint = Kelvo_ServerEntity_Node::FindNode(m_uNextGuardPoint))
		pxPoint->m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
}

void Quor_Project_Behaviour_Shared_GetToNewGuardPoint::Update(float)
{
	if (!IsFinished() && m_pxChild && m_pxChild->IsFinished())
		SetFinished(true);
}
