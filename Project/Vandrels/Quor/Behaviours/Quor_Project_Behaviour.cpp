/*
 * Gives the concrete behaviours their shared tools for child behaviours, targets, turning, move
 * messages and guard points. The brain creates and destroys behaviours while the parent holds the
 * links, so a child is linked only once it is active and unlinked before it is destroyed. Target
 * searches read the records of the senses: sight comes before hearing, and touch can make a
 * behaviour change its target. Meta GUIDs are turned into entity GUIDs before those records are
 * searched.
 */
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

#include <cstring>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/Kelvo_ServerNode_OrientedNode.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Touch.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

// The child is activated before it is linked, so one that refuses to activate goes straight back
// to the brain and the parent's list never holds it.
bool Quor_Project_Behaviour::CreateChildWithType(u32 uType, const Kelvo_Message* pxMessage)
{
	Quor_Behaviour* pxChild = m_pxBrain->CreateBehaviour(uType, pxMessage);
	if (!pxChild)
		return false;
	if (!pxChild->DoActivate())
	{
		m_pxBrain->DestroyBehaviour(pxChild);
		return false;
	}
	LinkChild(pxChild);
	return true;
}

void Quor_Project_Behaviour::DestroyChildWithType(u32 uType)
{
	Quor_Behaviour* pxChild = UnlinkChildWithType(this, uType, false);
	if (!pxChild)
		return;
	pxChild->DoDeactivate();
	m_pxBrain->DestroyBehaviour(pxChild);
}

// The head of the list is read anew on each pass, because unlinking changes it and the destroyed
// child's sibling pointer must not be followed. DoDeactivate is not called here;
// ReplaceChildrenWithType does that itself beforehand.
void Quor_Project_Behaviour::DestroyChildren()
{
	while (Quor_Behaviour* pxChild = m_pxChild)
	{
		UnlinkChild(pxChild);
		m_pxBrain->DestroyBehaviour(pxChild);
	}
}

// All children are deactivated while the list is still whole, and only then destroyed. On false
// the old children are already gone and the parent has none.
bool Quor_Project_Behaviour::ReplaceChildrenWithType(u32 uType)
{
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		pxChild->DoDeactivate();
	DestroyChildren();
	return CreateChildWithType(uType, nullptr);
}

Vand_ServerActor_NPC* Quor_Project_Behaviour::GetNPC() const
{
	return dynamic_cast<Vand_ServerActor_NPC*>(m_pxBrain->m_pxMyServerActor);
}

// A seen threat wins even over a nearer one that is only heard, as hearing is asked only when
// sight finds nothing. The flag applies to the sight search alone. Null when neither sense has a
// threat.
Quor_Knowledge* Quor_Project_Behaviour::FindClosestThreat(bool bIgnorePlayer) const
{
	const Quor_Project_Knowledge_System* pxKnowledge = m_pxBrain->m_pxKnowledgeSystem;
	if (!pxKnowledge)
		return nullptr;
	Quor_Knowledge* pxThreat = nullptr;
	if (Quor_Project_Sense_Vision* pxVision = pxKnowledge->m_pxProjectVision)
		pxThreat = bIgnorePlayer ? pxVision->GetClosestNonPlayerThreatKnowledge() : pxVision->GetClosestThreatKnowledge();
	if (!pxThreat && pxKnowledge->m_pxProjectHearing)
		pxThreat = pxKnowledge->m_pxProjectHearing->GetClosestThreatKnowledge();
	return pxThreat;
}

Vand_ServerEntity_Actor* Quor_Project_Behaviour::FindHatedTarget(u32 uGuid) const
{
	Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(uGuid);
	const Vand_ServerEntity_Actor* pxSelf = m_pxBrain->m_pxMyServerActor;
	// Written as a negated comparison, so a health that is not a number is refused along with zero
	// and below.
	if (!pxTarget || !pxSelf || !pxTarget->IsActive() || !(pxTarget->m_fHealth > 0.0f) || pxTarget->IsDazed())
		return nullptr;
	return pxSelf->IsHostileTowards(pxTarget->m_eAllegiance) ? pxTarget : nullptr;
}

// Returns the target to use for the rest of the update: the one passed in, or the toucher after a
// switch. That can be null when the toucher's entity is not found, so callers must test it. The
// flag is cleared here once the time is up, but this code neither raises it nor zeroes the timer.
Vand_ServerEntity_Actor* Quor_Project_Behaviour::UpdateTargetSwitch(f32 fTimeslice, f32& rfRecentlySwitchedTimer,
																  bool& rbRecentlySwitched, u32& ruTarget,
																  Vand_ServerEntity_Actor* pxTarget)
{
	if (rbRecentlySwitched)
	{
		// When this step reaches the limit the flag drops at once, so the same call may already
		// switch.
		rfRecentlySwitchedTimer += fTimeslice;
		if (rfRecentlySwitchedTimer >= Quor_Project_Tactical_System::s_fSwitchTargetTime)
			rbRecentlySwitched = false;
	}
	Quor_Project_Sense_Touch* pxTouch = m_pxBrain->m_pxKnowledgeSystem ? m_pxBrain->m_pxKnowledgeSystem->m_pxProjectTouch : nullptr;
	// A touch record on the current target keeps it, even if someone else is touching too.
	if (rbRecentlySwitched || !pxTouch || pxTouch->GetThreatKnowledgeOnGuid(ruTarget))
		return pxTarget;
	const Quor_Knowledge* pxStriker = pxTouch->GetClosestThreatKnowledge();
	if (!pxStriker)
		return pxTarget;
	// The GUID is copied out before ResetState, so the record is not needed afterwards. ruTarget
	// is written after the reset, so a reset that clears the caller's target field cannot wipe the
	// new one.
	const u32 uStriker = pxStriker->m_uSourceGuid;
	ResetState();
	ruTarget = uStriker;
	m_pxBrain->SetCurrentTargetGuid(uStriker);
	// The rest of the update already goes for the striker, so that no walk starts towards the target
	// just given up.
	return Vand_ServerEntity_Actor::FindEntity(uStriker);
}

// xTo is a direction, not a position. Its height is dropped so the character turns only about the
// vertical, and a direction with no horizontal part causes no turn.
void Quor_Project_Behaviour::TurnTowards(const Kelvo_Vector_3& xTo, float fTimeslice) const
{
	Kelvo_Vector_3 xDirection(xTo.x, 0.0f, xTo.z);
	if (xDirection.Normalise() != 0.0f)
		m_pxBrain->m_pxTacticalSystem->RotateToDirection(xDirection, fTimeslice, 1.0f);
}

// The cosine of the horizontal angle when the actor stands upright: 1 is straight ahead, 0 is to
// the side, -1 is behind. Facing (0, 0, 1) with xTo (3, 5, 4), the height is dropped, the length
// is 5, the direction becomes (0.6, 0, 0.8) and the result is 0.8.
f32 Quor_Project_Behaviour::FacingDot(const Kelvo_Vector_3& xTo) const
{
	Kelvo_Vector_3 xDirection(xTo.x, 0.0f, xTo.z);
	xDirection.Normalise();
	const Kelvo_Vector_3 xForward = m_pxBrain->GetActorOrientation().GetColumn3();
	return xForward.x * xDirection.x + xForward.z * xDirection.z;
}

// Fills the common head of the caller's move structure and sends the whole of it. uSize must be
// the size of the complete structure that starts at rxStart, since that many bytes are copied;
// fields beyond the head must be set by the caller first. The caller is not told when no message
// could be made.
void Quor_Project_Behaviour::SendMoveStart(Vand_Msg_Move_Start& rxStart, u32 uSize, u32 uMoveID, const Kelvo_Vector_3& xTarget) const
{
	rxStart.m_uMsgFlags = 0u;
	rxStart.m_uID = uMoveID;
	rxStart.m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
	rxStart.m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	rxStart.m_xTargetPosition.Set(xTarget);
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Vand_ServerEntity_Actor::MSG_MOVE_START, uSize, 0, nullptr);
	if (!pxMessage)
		return;
	std::memcpy(pxMessage->GetData(), &rxStart, uSize);
	pxMessage->SetToGuid(Kelvo_Network::TO_CLIENT_ENTITY);
	pxMessage->SetFromGuid(m_pxBrain->GetOwnerGuid());
	pxMessage->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMessage, true, true);
}

// On false both outputs keep the values they had, so callers can set defaults beforehand.
bool Quor_Project_Behaviour::TakeGuardZoneWaits(f32& rfMinWaitTime, f32& rfMaxWaitTime) const
{
	const Vand_ServerNode_GuardZone* pxZone = Vand_ServerNode_GuardZone::FindGuardZone(m_pxBrain->m_uCurrentGuardZone);
	if (!pxZone)
		return false;
	rfMinWaitTime = pxZone->m_fMinWaitTime;
	rfMaxWaitTime = pxZone->m_fMaxWaitTime;
	return true;
}

bool Quor_Project_Behaviour::CreateGuardPointWalker(u32 uCurrentGuardPoint, u32 uPreviousGuardPoint)
{
	Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Msg_Create_GetToNewGP::MSG_ID, sizeof(Quor_Msg_Create_GetToNewGP), 0, nullptr);
	if (!pxMessage)
		return false;
	bool bMade = false;
	if (pxMessage->GetData())
	{
		Quor_Msg_Create_GetToNewGP* pxData = pxMessage->GetPayloadToFill<Quor_Msg_Create_GetToNewGP>();
		pxData->m_uCurrentGuardPoint = uCurrentGuardPoint;
		pxData->m_uPreviousGuardPoint = uPreviousGuardPoint;
		bMade = CreateChildWithType(Quor_Project_Behaviour_Shared_GetToNewGuardPoint::TYPE, pxMessage);
	}
	// The message only carries the two points into the child's creation and is never sent, so it
	// is destroyed here whether or not a child was made. The child must take what it needs during
	// the call.
	Kelvo_Network::DestroyMessage(pxMessage);
	return bMade;
}

void Quor_Project_Behaviour::FaceGuardPoint(u32 uGuardPoint, f32 fTimeslice, f32 fTurnsPerSecond) const
{
	// A node without an orientation fails the cast and is ignored, just like a GUID with no node.
	if (const auto* pxPoint = dynamic_cast<const Kelvo_ServerNode_OrientedNode*>(Kelvo_ServerEntity_Node::FindNode(uGuardPoint)))
		m_pxBrain->m_pxTacticalSystem->RotateToOrientation(pxPoint->m_xOrientation, fTimeslice, fTurnsPerSecond);
}

void Quor_Project_Behaviour::FreeGuardPoint(u32 uGuardPoint)
{
	// Only the occupied bit is cleared; the node's other flags stay.
	if (Kelvo_ServerEntity_Node* pxPoint = Kelvo_ServerEntity_Node::FindNode(uGuardPoint))
		pxPoint->m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
}

// A buddy is tried before a player. An inactive buddy does not end the search, so an active player
// with the same meta GUID is still found; 999 means nobody active answers to it.
u32 Quor_Project_Behaviour::ConvertMetaGuid(u32 uMetaGuid)
{
	constexpr u32 kuNoGuid = 999;
	if (uMetaGuid == kuNoGuid)
		return kuNoGuid;
	if (const Vand_ServerActor_NPC* pxBuddy = Vand_ServerActor_NPC::FindBuddyForMetaGUID(uMetaGuid); pxBuddy && pxBuddy->IsActive())
		return pxBuddy->GetGuid();
	if (const Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::FindPlayerForMetaGUID(uMetaGuid); pxPlayer && pxPlayer->IsActive())
		return pxPlayer->GetGuid();
	return kuNoGuid;
}

// Hearing is asked only with the flag and only when sight has no record. The pointer returned
// comes from the sense, so it is not the caller's to free.
Quor_Knowledge* Quor_Project_Behaviour::GetThreatKnowledgeOnMetaGuid(u32 uMetaGuid, bool bCheckHearing) const
{
	const Quor_Project_Knowledge_System* pxKnowledge = m_pxBrain->m_pxKnowledgeSystem;
	if (uMetaGuid == 999 || !pxKnowledge)
		return nullptr;
	const u32 uGuid = ConvertMetaGuid(uMetaGuid);
	Quor_Knowledge* pxRecord = nullptr;
	if (Quor_Project_Sense_Vision* pxVision = pxKnowledge->m_pxProjectVision)
		pxRecord = pxVision->GetThreatKnowledgeOnGuid(uGuid);
	if (!pxRecord && bCheckHearing)
		if (Quor_Project_Sense_Hearing* pxHearing = pxKnowledge->m_pxProjectHearing)
			pxRecord = pxHearing->GetThreatKnowledgeOnGuid(uGuid);
	return pxRecord;
}
