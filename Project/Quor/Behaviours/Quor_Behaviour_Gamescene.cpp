/*
 * Steers a brain's owner through nodes joined by spline links, as a state machine that
 * PerFrameUpdate advances and HandleMessage can interrupt. The owner is drawn to a node by a child
 * behaviour, stays there or passes through, and travels a link, which can hand over to another
 * link midway; recovery can interrupt all but the attraction. HandleNavWidgetEntry resets the
 * per-widget state on every entry to a node or link. A departure from a node runs DecideDeparture,
 * LeaveNode, CarryOutDeparture in that order, so the target is locked before the old node is let
 * go. Locks and the chosen link are kept as GUIDs and looked up again when needed.
 */
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Brains/Quor_Brain.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AStar_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Vandrels/Quor/Gamescene/Quor_Gamescene_AnimSequenceData.h"

namespace
{
// The payload of messages 58, 60, 62 and 79: a version word, then the GUID.
struct GuidPayload
{
	Kelvo_BE<u32> m_uVersion;
	Kelvo_BE<u32> m_uGuid;
};
// The struct is laid over the raw payload, so padding would move the GUID away from byte 4.
static_assert(sizeof(GuidPayload) == 8);

bool IsNodeClassification(u16 usClassification)
{
	// An attractor is also handled as a gamescene node. Testing the node classification alone
	// would make AsGamesceneNode return null for an owner standing at an attractor, and the leave
	// messages would be ignored there.
	return usClassification == Kelvo_ServerNode_GamesceneNode::CLASSIFICATION ||
		   usClassification == Kelvo_ServerNode_GamesceneAttractor::CLASSIFICATION;
}

Kelvo_ServerNode_GamesceneNode* AsGamesceneNode(Kelvo_ServerEntity_Node* pxWidget)
{
	// The classification test is what makes the static_cast valid; a null widget gives null, so
	// callers can pass the current widget unchecked.
	return pxWidget && IsNodeClassification(pxWidget->GetClassification()) ? static_cast<Kelvo_ServerNode_GamesceneNode*>(pxWidget)
																		   : nullptr;
}

Kelvo_ServerNode_GamesceneSpline* AsGamesceneSpline(Kelvo_ServerEntity_Node* pxWidget)
{
	return pxWidget && pxWidget->GetClassification() == Kelvo_ServerNode_GamesceneSpline::CLASSIFICATION
			   ? static_cast<Kelvo_ServerNode_GamesceneSpline*>(pxWidget)
			   : nullptr;
}

Kelvo_ServerNode_GamesceneAttractor* AsAttractor(Kelvo_ServerEntity_Node* pxWidget)
{
	return pxWidget && pxWidget->GetClassification() == Kelvo_ServerNode_GamesceneAttractor::CLASSIFICATION
			   ? static_cast<Kelvo_ServerNode_GamesceneAttractor*>(pxWidget)
			   : nullptr;
}

bool HasBaseFlag(const Kelvo_Gamescene_Node_Base& rxBase, u32 uFlag) { return (rxBase.m_uGamesceneBaseFlags & uFlag) != 0; }

bool HasNodeFlag(const Kelvo_ServerNode_GamesceneNode& rxNode, u32 uFlag) { return (rxNode.m_uGamesceneNodeFlags & uFlag) != 0; }

bool HasLinkFlag(const Kelvo_ServerNode_GamesceneSpline& rxLink, u32 uFlag)
{
	return (rxLink.m_uGamesceneSplineFlags & uFlag) != 0;
}

bool HasSplineFlag(const Kelvo_ServerNode_Spline& rxLink, u32 uFlag) { return (rxLink.m_uSplineFlags & uFlag) != 0; }

// Links whose target node is missing have been reported once each; the list is small and fixed, and
// a level with more such links than it holds stops reporting the rest.
constexpr u32 kuMaxReportedLinks = 32;
u32 s_auReportedLinks[kuMaxReportedLinks];
// Shared by all gamescene behaviours, and the count only grows, so a link already listed stays
// silent for every later character.
u32 s_uNumReportedLinks = 0;

void ReportMissingTargetNode(const Kelvo_ServerNode_GamesceneSpline& rxLink)
{
	for (u32 i = 0; i < s_uNumReportedLinks; ++i)
		if (s_auReportedLinks[i] == rxLink.GetGuid())
			return;
	if (s_uNumReportedLinks == kuMaxReportedLinks)
		return;
	s_auReportedLinks[s_uNumReportedLinks++] = rxLink.GetGuid();
	Kelvo_LoadRefusal::Log("Gamescene link %u: target node %u does not exist; the link is not used\n", rxLink.GetGuid(),
						   rxLink.m_uTargetNode);
}
} // namespace

// The owner's physical object is looked up once, here; a null brain leaves it null, and
// ResetToConstructionValues does not touch it.
Quor_Behaviour_Gamescene::Quor_Behaviour_Gamescene(Quor_Brain* pxBrain)
	: Quor_Behaviour(TYPE_GAMESCENE), m_pxBrain(pxBrain),
	  m_pxOwnerPhyObj(pxBrain ? Kelvo_ServerEntity_PhysicalObject::FindEntity(pxBrain->GetOwnerGuid()) : nullptr)
{
}

Quor_Behaviour_Gamescene::~Quor_Behaviour_Gamescene()
{
	while (m_pxChild)
	{
		Quor_Behaviour* pxChild = m_pxChild;
		// Unlinking moves m_pxChild on to the next child, which is what ends the loop, and it must
		// happen while the child still exists.
		UnlinkChild(pxChild);
		pxChild->DoDeactivate();
		if (m_pxBrain)
			m_pxBrain->DestroyBehaviour(pxChild);
	}
}

u32 Quor_Behaviour_Gamescene::GetOwnerGuid() const { return m_pxBrain ? m_pxBrain->GetOwnerGuid() : kuNoGuid; }

u32 Quor_Behaviour_Gamescene::RandomInteger() { return Kelvo_Random::s_xSharedGenerator.Next(); }

f32 Quor_Behaviour_Gamescene::RandomUnit() { return Kelvo_Random::s_xSharedGenerator.NextUnit(); }

// Goes through the concrete type because the gamescene data is a separate base class of links and
// nodes, which the plain widget pointer cannot reach. A widget of any other classification has
// none and gives null.
Kelvo_Gamescene_Node_Base* Quor_Behaviour_Gamescene::GetGamesceneBaseData(Kelvo_ServerEntity_Node* pxWidget)
{
	if (Kelvo_ServerNode_GamesceneSpline* pxLink = AsGamesceneSpline(pxWidget))
		return pxLink;
	if (Kelvo_ServerNode_GamesceneNode* pxNode = AsGamesceneNode(pxWidget))
		return pxNode;
	return nullptr;
}

Kelvo_Matrix_3x3 Quor_Behaviour_Gamescene::NodeOrientationMatrix(const Kelvo_Euler_3& rxOrientation)
{
	Kelvo_Matrix_3x3 xMatrix;
	rxOrientation.ToMatrix(xMatrix);
	return xMatrix;
}

void Quor_Behaviour_Gamescene::SetDesiredOrientation(const Kelvo_Matrix_3x3& rxOrientation, QUOR_ORIENTATION_MODES eMode)
{
	// The order of the enum is the priority: a request is dropped if a higher mode was set earlier
	// in the frame, and among equal modes the last one wins.
	if (m_eOrientationMode > eMode)
		return;
	m_eOrientationMode = eMode;
	m_xDesiredOrientation = rxOrientation;
}

bool Quor_Behaviour_Gamescene::IsStopped() const
{
	return HasGamesceneFlag(kuIsStopped) || HasGamesceneFlag(kuPausedOnLink) ||
		   m_eAnimSequenceState == QUOR_ANIM_SEQUENCE_STATE_ONLINE_PAUSE;
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

bool Quor_Behaviour_Gamescene::Activate()
{
	// While attracted, the child behaviour moves the owner under its normal physics, which
	// EnterState_AttractedToNode has restored; switching here would undo that just before the
	// child is activated.
	if (m_eGamesceneState != QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE)
		SetOwnerPhysicsForGamescene();
	return true;
}

// The locks must be released before ResetToConstructionValues, which overwrites their GUIDs; the
// nodes would otherwise stay locked with nobody left to free them. The state ends as UNSET, and
// the finished bit in the base class is what still tells the brain that the behaviour is over.
void Quor_Behaviour_Gamescene::Deactivate()
{
	SetGamesceneFlag(kuIsStopped, true);
	ReleasePendingLock();
	ReleaseCurrentLock();
	m_eGamesceneState = QUOR_GAMESCENE_STATE_FINISHED;
	SetFinished(true);
	ResetOwnerPhysicsAfterGamescene();
	ResetNPCCollisionsAfterGamescene();
	ResetToConstructionValues();
}

// Restores the fields only: it releases no lock, sends no message and leaves the child list and
// the base class flags alone, so callers must do their cleanup first.
void Quor_Behaviour_Gamescene::ResetToConstructionValues()
{
	m_eGamesceneState = QUOR_GAMESCENE_STATE_UNSET;
	m_pxCurrentNavWidget = nullptr;
	m_pxCurrentGamesceneBaseData = nullptr;
	m_uCurrentNavWidgetGuid = kuNoGuid;
	m_uGamesceneBehaviourFlags = 0;
	m_fTimer = 0.0f;
	m_fProportionAlongTransitionLink = 0.0f;
	m_fTimeOnLink = 0.0f;
	m_fDistanceAlongLink = 0.0f;
	m_fTimeOnThisNavWidget = 0.0f;
	m_fTransitionSectionLength = 0.0f;
	m_fLastYPosition = 0.0f;
	for (Kelvo_Vector_3& rxPoint : m_axTransitionPoints)
		rxPoint = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_xOldPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_uLinkToTake = kuNoGuid;
	m_uCurrentLockedNode = kuNoGuid;
	m_uPendingLockedNode = kuNoGuid;
	m_uMyShareEndLinkGuid = kuNoGuid;
	m_uCurrentPathfindTarget = kuNoGuid;
	m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_NONE;
	m_pxCurrentAnimationTemplate = nullptr;
	m_fAnimSequenceStartTime = 0.0f;
	m_uSpecificDeathAnimation = 0;
	m_eCoverState = QUOR_COVER_STATE_NONE;
	m_eEmergeType = QUOR_COVER_EMERGE_LEFT;
	m_fCoverEmergeInterpolator = 0.0f;
	m_fCoverStateTimer = 0.0f;
	m_fFootStepSoundForAITimer = 0.0f;
	m_eRecoveryState = QUOR_GAMESCENE_STATE_UNSET;
	m_xRecoveryPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_eOrientationMode = QUOR_ORIENTATION_MODE_NONE_SPECIFIED;
	m_xDesiredOrientation.Identity();
}

// Hands the owner back with normal physics and collisions for as long as something else drives it;
// Unpause takes both again.
void Quor_Behaviour_Gamescene::Pause()
{
	ResetOwnerPhysicsAfterGamescene();
	ResetNPCCollisionsAfterGamescene();
}

// A level torn down destroys its gamescene widgets before its characters, and a character's brain,
// shut down then, resumes this behaviour from under one pushed over it (a boss's attack episode):
// the widget's data is read only while the widget still stands.
void Quor_Behaviour_Gamescene::Unpause()
{
	SetOwnerPhysicsForGamescene();
	const Kelvo_Gamescene_Node_Base* pxBase = LiveGamesceneBaseData();
	DisableNPCCollisions(pxBase && HasBaseFlag(*pxBase, Kelvo_Gamescene_Node_Base::kuFlagDisableActorCollisions));
}

const Kelvo_Gamescene_Node_Base* Quor_Behaviour_Gamescene::LiveGamesceneBaseData() const
{
	// The lookup by GUID is compared with the stored pointer, which is never dereferenced. A
	// destroyed widget gives null or another object, and either differs from the pointer.
	if (!m_pxCurrentGamesceneBaseData || Kelvo_ServerEntity_Node::FindNode(m_uCurrentNavWidgetGuid) != m_pxCurrentNavWidget)
		return nullptr;
	return m_pxCurrentGamesceneBaseData;
}

// ---------------------------------------------------------------------------------------------------
// Messages

bool Quor_Behaviour_Gamescene::HandleMessage(const Kelvo_Message* pxMessage)
{
	// Read in one layout for every message, but used only in the cases that carry a GUID, each of
	// which checks it for null. A recognised message returns true even when it changes nothing.
	const GuidPayload* pxGuid = pxMessage->GetPayload<GuidPayload>();
	switch (pxMessage->GetMsgID())
	{
	case MSG_TELEPORTED:
		ExitCurrentState();
		// Does not finish the behaviour by itself: PerFrameUpdate does so once a valid position
		// has been found.
		SetGamesceneFlag(kuIsReadyForFreeAI, true);
		return true;
	case MSG_PATHFIND_TARGET:
		if (pxGuid && m_pxCurrentNavWidget)
		{
			// Only tests that a route exists; the first step is thrown away because ChooseLink
			// asks again at each widget. Without a route the previous target stands.
			u32 uNext = kuNoGuid;
			if (Quor_Gamescene_AStar_System::GetNextLinkToTake(m_pxCurrentNavWidget, pxGuid->m_uGuid, uNext, false))
				m_uCurrentPathfindTarget = pxGuid->m_uGuid;
		}
		return true;
	case MSG_NEVER_STOP_AT_NODES:
		SetGamesceneFlag(kuAlwaysStopAtNodes, false);
		if (AsGamesceneNode(m_pxCurrentNavWidget))
			SetGamesceneFlag(kuLeaveNodeDueToMessage, true);
		return true;
	case MSG_LEAVE_NODE:
		// The GUID must name the node the owner is at, so a message that arrives after the owner
		// has moved on does not push it out of the next node.
		if (pxGuid && AsGamesceneNode(m_pxCurrentNavWidget) && m_pxCurrentNavWidget->GetGuid() == pxGuid->m_uGuid)
			SetGamesceneFlag(kuLeaveNodeDueToMessage, true);
		return true;
	case MSG_TELEPORT_TO_NODE:
		if (Kelvo_ServerNode_GamesceneNode* pxNode = pxGuid ? Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(pxGuid->m_uGuid) : nullptr)
		{
			// The node was found before this point, so an unknown GUID leaves the current state
			// untouched.
			ExitCurrentState();
			EnterState_AtNode(pxNode);
			TeleportToNode(*pxNode);
		}
		return true;
	case MSG_ATTRACTOR_PULSE:
	{
		const Kelvo_MsgData_AttractionPulse* pxPulse = pxMessage->GetPayload<Kelvo_MsgData_AttractionPulse>();
		Kelvo_ServerNode_GamesceneNode* pxNode =
			pxPulse ? Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(pxPulse->m_uAttractorGuid) : nullptr;
		if (!pxNode)
			return true;
		// A pulse from the attractor already pulling this character does not restart the pull.
		const Kelvo_ServerNode_GamesceneAttractor* pxAttractor = AsAttractor(pxNode);
		if (pxAttractor && pxAttractor->m_uLockedByGuid == GetOwnerGuid() &&
			m_eGamesceneState == QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE)
			return true;
		ExitCurrentState();
		EnterState_AttractedToNode(pxNode, nullptr, pxPulse->m_fAttractionSpeed);
		return true;
	}
	// Covers the pull itself and the stay at an attractor afterwards; an owner that has since left
	// along a link is not affected.
	case MSG_ATTRACTOR_CANCEL:
		if (m_eGamesceneState == QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE ||
			(m_eGamesceneState == QUOR_GAMESCENE_STATE_AT_NODE && AsAttractor(m_pxCurrentNavWidget)))
		{
			ExitCurrentState();
			SetGamesceneFlag(kuIsReadyForFreeAI, true);
		}
		return true;
	case MSG_LEAVE_CURRENT_NODE:
	case MSG_LEAVE_CURRENT_NODE_STATIC:
		if (AsGamesceneNode(m_pxCurrentNavWidget))
			SetGamesceneFlag(kuLeaveNodeDueToMessage, true);
		return true;
	case MSG_GO_TO_NODE:
		if (Kelvo_ServerNode_GamesceneNode* pxNode = pxGuid ? Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(pxGuid->m_uGuid) : nullptr)
		{
			ExitCurrentState();
			EnterState_AttractedToNode(pxNode, nullptr, 1.0f);
		}
		return true;
	case MSG_ALWAYS_STOP_AT_NODES:
		// Also withdraws a leave request that has not been acted on yet.
		SetGamesceneFlag(kuAlwaysStopAtNodes, true);
		SetGamesceneFlag(kuLeaveNodeDueToMessage, false);
		return true;
	default:
		return false;
	}
}

// ---------------------------------------------------------------------------------------------------
// The per-frame update

void Quor_Behaviour_Gamescene::PerFrameUpdate(float fTimeslice)
{
	if (IsFinished() || IsInError())
		return;
	// Tried again each frame until the teleport succeeds; until then the rest of the update goes
	// on as usual.
	if (HasGamesceneFlag(kuIsReadyForFreeAI) && TeleportToValidDynamicsPosition())
	{
		SetFinished(true);
		return;
	}
	m_fUpdateTimeSlice = fTimeslice;
	// Lowered every frame so that the priority contest in SetDesiredOrientation starts afresh.
	// CalculateDesiredOrientation bids first, and the state's update may then replace its result
	// with an equal or higher mode.
	m_eOrientationMode = QUOR_ORIENTATION_MODE_NONE_SPECIFIED;
	CalculateDesiredOrientation();

	switch (m_eGamesceneState)
	{
	case QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE:
		UpdateState_AttractedToNode();
		break;
	case QUOR_GAMESCENE_STATE_AT_NODE:
		UpdateState_AtNode();
		break;
	case QUOR_GAMESCENE_STATE_ON_LINK:
		UpdateState_OnLink();
		break;
	case QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION:
		UpdateMovement();
		if (HasGamesceneFlag(kuFollowGround))
			FollowGround();
		CheckForRecovery();
		break;
	case QUOR_GAMESCENE_STATE_RECOVER_POSITION:
		UpdateState_RecoverPosition();
		break;
	default:
		break;
	}

	// Added after the state's update, so a widget entered in this frame already counts one full
	// time slice.
	m_fTimeOnThisNavWidget += fTimeslice;
	// Tested after the update, so in the frame an attraction ends the orientation is written
	// again.
	if (m_eGamesceneState != QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE)
		SetOwnerOrientation(m_xDesiredOrientation, m_eOrientationMode);
	Kelvo_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
	GetOwnerPosition(xPosition);
	m_fLastYPosition = xPosition.y;
}

// ---------------------------------------------------------------------------------------------------
// Locks, leaving and failing

void Quor_Behaviour_Gamescene::LockNode(Kelvo_ServerNode_GamesceneNode& rxNode)
{
	// The lock is a single bit that does not say who holds it. The behaviour that sets it must
	// store the node's GUID, or it cannot release the node later.
	rxNode.m_uGamesceneNodeFlags |= Kelvo_ServerNode_GamesceneNode::kuFlagLockedDueToShare;
}

void Quor_Behaviour_Gamescene::ReleaseCurrentLock()
{
	// Found by GUID because the node may have been destroyed meanwhile; in that case there is
	// nothing to unlock and only the GUID is cleared.
	if (Kelvo_ServerNode_GamesceneNode* pxNode = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(m_uCurrentLockedNode))
		pxNode->m_uGamesceneNodeFlags &= ~Kelvo_ServerNode_GamesceneNode::kuFlagLockedDueToShare;
	m_uCurrentLockedNode = kuNoGuid;
}

void Quor_Behaviour_Gamescene::ReleasePendingLock()
{
	if (Kelvo_ServerNode_GamesceneNode* pxNode = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(m_uPendingLockedNode))
		pxNode->m_uGamesceneNodeFlags &= ~Kelvo_ServerNode_GamesceneNode::kuFlagLockedDueToShare;
	m_uPendingLockedNode = kuNoGuid;
}

// Marks the behaviour both in error and finished, so PerFrameUpdate returns at once from the next
// frame on. The child behaviour is left alone: callers that have one must unlink or destroy it
// themselves.
void Quor_Behaviour_Gamescene::Fail()
{
	SetInError(true);
	SetGamesceneFlag(kuIsStopped, true);
	ReleasePendingLock();
	ReleaseCurrentLock();
	m_eGamesceneState = QUOR_GAMESCENE_STATE_FINISHED;
	SetFinished(true);
}

void Quor_Behaviour_Gamescene::LeaveNode(Kelvo_ServerNode_GamesceneNode* pxNode)
{
	if (pxNode)
		pxNode->ExitNode();
	ReleaseCurrentLock();
	// NUM_QUOR_GAMESCENE_STATE stands for being between states. No case of the update switch
	// matches it, so the owner is not driven until some entry sets a real state.
	m_eGamesceneState = NUM_QUOR_GAMESCENE_STATE;
	SetGamesceneFlag(kuNodeDeparturePending, false);
	m_fTimeOnLink = 0.0f;
	m_fDistanceAlongLink = 0.0f;
	// Cleared only if it still names this owner, since another character may have claimed the
	// attractor in the meantime.
	if (Kelvo_ServerNode_GamesceneAttractor* pxAttractor = AsAttractor(pxNode))
		if (pxAttractor->m_uLockedByGuid == GetOwnerGuid())
			pxAttractor->m_uLockedByGuid = kuNoGuid;
}

void Quor_Behaviour_Gamescene::StopSequence()
{
	m_uSpecificDeathAnimation = 0;
	// An empty record, which the owner sends to itself, is the stop signal. If no message can be
	// created, the state below is still set to NONE.
	const Quor_Gamescene_AnimSequenceData xEmpty;
	if (Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(MSG_ANIM_SEQUENCE, sizeof(xEmpty), 0, &xEmpty))
	{
		pxMessage->SetToGuid(GetOwnerGuid());
		pxMessage->SetFromGuid(GetOwnerGuid());
		Kelvo_Network::Send(pxMessage, true, true);
	}
	m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE_NONE;
}

// Most states end between states, ready for an EnterState call. Recovery instead goes back to the
// state it interrupted, and an unset or finished state is left as it is.
void Quor_Behaviour_Gamescene::ExitCurrentState()
{
	switch (m_eGamesceneState)
	{
	case QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE:
		ExitState_AttractedToNode();
		break;
	case QUOR_GAMESCENE_STATE_AT_NODE:
		LeaveNode(AsGamesceneNode(m_pxCurrentNavWidget));
		StopSequence();
		break;
	case QUOR_GAMESCENE_STATE_ON_LINK:
		m_eGamesceneState = NUM_QUOR_GAMESCENE_STATE;
		m_fTimeOnLink = 0.0f;
		m_fDistanceAlongLink = 0.0f;
		StopSequence();
		break;
	case QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION:
		// The owner joined this link partway, so its clock starts at the entry time instead of 0.
		if (const Kelvo_ServerNode_GamesceneSpline* pxLink = AsGamesceneSpline(m_pxCurrentNavWidget))
			m_fTimeOnLink = pxLink->GetTransitionEntryTime();
		m_fDistanceAlongLink = 0.0f;
		m_eGamesceneState = NUM_QUOR_GAMESCENE_STATE;
		break;
	case QUOR_GAMESCENE_STATE_RECOVER_POSITION:
		SetGamesceneFlag(kuNeedToEnterGamesceneRecovery, false);
		m_eGamesceneState = m_eRecoveryState;
		break;
	default:
		break;
	}
}

// ---------------------------------------------------------------------------------------------------
// Entering widgets and choosing links

void Quor_Behaviour_Gamescene::HandleNavWidgetEntry(Kelvo_ServerEntity_Node* pxWidget)
{
	m_pxCurrentNavWidget = pxWidget;
	m_pxCurrentGamesceneBaseData = GetGamesceneBaseData(pxWidget);
	m_uCurrentNavWidgetGuid = pxWidget ? pxWidget->GetGuid() : kuNoGuid;
	// Cleared before the early return below, so requests meant for the previous widget never carry
	// over, even if the new one has no gamescene data.
	SetGamesceneFlag(kuLeaveNodeDueToMessage | kuExitConditionsSatisfied | kuPerformedSpecialAction, false);
	const Kelvo_Gamescene_Node_Base* pxBase = m_pxCurrentGamesceneBaseData;
	if (!pxBase)
		return;

	SetGamesceneFlag(kuFollowGround, HasBaseFlag(*pxBase, Kelvo_Gamescene_Node_Base::kuFlagFollowGround) &&
										 !HasBaseFlag(*pxBase, Kelvo_Gamescene_Node_Base::kuFlagToolsCancelledFollowGround));
	// A random wait between the two limits: with a minimum of 2, a maximum of 6 and a draw of
	// 0.25, the timer starts at 2 + 4 * 0.25 = 3.
	m_fTimer = pxBase->m_fMinExitWaitTime + (pxBase->m_fMaxExitWaitTime - pxBase->m_fMinExitWaitTime) * RandomUnit();
	m_fTimeOnThisNavWidget = 0.0f;
	SetGamesceneFlag(kuPausedOnLink, false);
	// Arriving at the pathfinding target ends the pathfinding, and ChooseLink goes back to random
	// choices.
	if (m_uCurrentPathfindTarget == pxWidget->GetGuid())
		m_uCurrentPathfindTarget = kuNoGuid;

	const bool bCanCrouch = HasBaseFlag(*pxBase, Kelvo_Gamescene_Node_Base::kuFlagCanCrouch);
	const bool bCanStand = HasBaseFlag(*pxBase, Kelvo_Gamescene_Node_Base::kuFlagCanStand);
	// With exactly one of the flags set, that posture is forced. With both or neither, the draw
	// crouches the owner, stands it up or leaves it as it is, one chance in three each.
	if (bCanCrouch != bCanStand)
		SetCrouched(bCanCrouch);
	else
		switch (RandomInteger() % 3)
		{
		case 0:
			SetCrouched(true);
			break;
		case 1:
			SetCrouched(false);
			break;
		default:
			break;
		}

	DisableNPCCollisions(HasBaseFlag(*pxBase, Kelvo_Gamescene_Node_Base::kuFlagDisableActorCollisions));

	// The index is negative when the ID matches no template. The owner then stops any sequence
	// brought from the previous widget instead of carrying it on here.
	const s32 iTemplate = Quor_Gamescene_AnimTemplate_System::GetIndexFromUniqueID(pxBase->m_uAnimationSequenceID);
	Quor_Gamescene_AnimTemplate* pxTemplate =
		iTemplate >= 0 ? Quor_Gamescene_AnimTemplate_System::GetAnimTemplate(u32(iTemplate)) : nullptr;
	if (!pxTemplate)
	{
		StopSequence();
		return;
	}
	m_pxCurrentAnimationTemplate = pxTemplate;
	m_eAnimSequenceState = pxTemplate->m_uTemplateType == Quor_Gamescene_AnimTemplate::TYPE_RIGID
							   ? QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK
							   : QUOR_ANIM_SEQUENCE_STATE_PLAYING;
	// Stamped before the owner is informed, so that the start time is already in place when
	// InformActorOfSequenceStart runs.
	m_fAnimSequenceStartTime = Quor_Gamescene_AnimTemplate_System::GetTimeForAnimSequence();
	InformActorOfSequenceStart();
}

// Decides whether this character may take a link now. The answer can change from frame to frame
// with locks, sharing and cover, which is why a refused link is asked about again later.
bool Quor_Behaviour_Gamescene::IsLinkUsable(const Kelvo_ServerNode_GamesceneSpline& rxLink) const
{
	if (rxLink.IsLinkDisabled())
		return false;
	const Kelvo_ServerNode_GamesceneNode* pxTarget = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(rxLink.m_uTargetNode);
	if (!pxTarget)
	{
		ReportMissingTargetNode(rxLink);
		return false;
	}
	// A target locked by this behaviour's own pending choice stays open to it; without the
	// exception, the link it has just decided on would look blocked.
	if (HasNodeFlag(*pxTarget, Kelvo_ServerNode_GamesceneNode::kuFlagLockedDueToShare) &&
		pxTarget->GetGuid() != m_uPendingLockedNode)
		return false;
	// A share-end link is open only to the character that came in by the matching share-start
	// link, whose partner DoShareBookkeeping has stored.
	if (HasSplineFlag(rxLink, Kelvo_ServerNode_Spline::kuFlagShareEnd) && rxLink.GetGuid() != m_uMyShareEndLinkGuid)
		return false;
	if (HasLinkFlag(rxLink, Kelvo_ServerNode_GamesceneSpline::kuFlagIsFleeLink) && !ShouldReEnterCover())
		return false;
	return true;
}

// Picks the link to leave by, or null when none can be taken now. A pathfinding target comes
// first, then a share-end or flee link, then an even draw among the usable ones. Null is an
// ordinary result: callers keep the owner where it is and ask again.
Kelvo_ServerNode_GamesceneSpline* Quor_Behaviour_Gamescene::ChooseLink()
{
	Kelvo_ServerEntity_Node* pxWidget = m_pxCurrentNavWidget;
	if (!pxWidget)
		return nullptr;

	if (m_uCurrentPathfindTarget != kuNoGuid)
	{
		u32 uNext = kuNoGuid;
		if (!Quor_Gamescene_AStar_System::GetNextLinkToTake(pxWidget, m_uCurrentPathfindTarget, uNext, false))
		{
			// No route from here, so the target is dropped and the next call chooses freely. A
			// route whose first link is merely blocked keeps the target and is tried again.
			m_uCurrentPathfindTarget = kuNoGuid;
			return nullptr;
		}
		Kelvo_ServerNode_GamesceneSpline* pxStep = Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(uNext);
		return pxStep && IsLinkUsable(*pxStep) ? pxStep : nullptr;
	}

	Kelvo_ServerNode_GamesceneSpline* apxRemembered[kuMaxRememberedLinks] = {};
	Kelvo_ServerNode_GamesceneSpline* pxForced = nullptr;
	u32 uNumUsable = 0;
	const u32 uNumLinks = pxWidget->m_puSplines ? pxWidget->GetNumberOfSplines() : 0;
	for (u32 i = 0; i < uNumLinks; ++i)
	{
		Kelvo_ServerNode_GamesceneSpline* pxLink = Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(pxWidget->m_puSplines[i]);
		if (!pxLink || !IsLinkUsable(*pxLink))
			continue;
		++uNumUsable;
		// Stored under the link's own index, so unusable links leave null gaps that the draw has
		// to step over.
		if (i < kuMaxRememberedLinks)
			apxRemembered[i] = pxLink;
		// The loop does not stop here, so if several links qualify the last one is taken.
		if (HasSplineFlag(*pxLink, Kelvo_ServerNode_Spline::kuFlagShareEnd) ||
			HasLinkFlag(*pxLink, Kelvo_ServerNode_GamesceneSpline::kuFlagIsFleeLink))
			pxForced = pxLink;
	}
	if (uNumUsable == 0)
		return nullptr;
	if (pxForced)
		return pxForced;
	// Only the first links are remembered: a draw landing on a usable link beyond them chooses none.
	u32 uChoice = RandomInteger() % uNumUsable;
	// Counts down over the filled slots only. With usable links in slots 0, 2 and 3 and a draw of
	// 7, uChoice is 7 % 3 = 1: slot 0 lowers it to 0, the gap at 1 is skipped and slot 2 is
	// returned.
	for (Kelvo_ServerNode_GamesceneSpline* pxLink : apxRemembered)
		if (pxLink && uChoice-- == 0)
			return pxLink;
	return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Departures

void Quor_Behaviour_Gamescene::DecideDeparture(Kelvo_ServerNode_GamesceneSpline& rxLink)
{
	const bool bConvoy = HasLinkFlag(rxLink, Kelvo_ServerNode_GamesceneSpline::kuFlagIsConvoyLink);
	SetGamesceneFlag(kuIsInConvoy, bConvoy);
	// Kept as a GUID because the departure may be carried out frames later, when the link may no
	// longer exist.
	m_uLinkToTake = rxLink.GetGuid();
	ReleasePendingLock();
	// Members of a convoy share a target, so it is not locked; EnterState_AtNode likewise leaves
	// the locks alone while kuIsInConvoy is set.
	if (bConvoy)
		return;
	if (Kelvo_ServerNode_GamesceneNode* pxTarget = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(rxLink.m_uTargetNode))
	{
		LockNode(*pxTarget);
		m_uPendingLockedNode = pxTarget->GetGuid();
	}
}

// Taking a share-start link stores the GUID of its end link, the only share-end link IsLinkUsable
// will then admit. A link that is both start and end clears the entry, and a link without the
// start flag leaves it unchanged.
void Quor_Behaviour_Gamescene::DoShareBookkeeping(const Kelvo_ServerNode_GamesceneSpline& rxLink)
{
	if (!HasSplineFlag(rxLink, Kelvo_ServerNode_Spline::kuFlagShareStart))
		return;
	m_uMyShareEndLinkGuid =
		HasSplineFlag(rxLink, Kelvo_ServerNode_Spline::kuFlagShareEnd) ? kuNoGuid : rxLink.m_uShareEndLink;
}

// The last step of a departure; the caller must have run DecideDeparture and LeaveNode before it.
void Quor_Behaviour_Gamescene::CarryOutDeparture(Kelvo_ServerNode_GamesceneSpline& rxLink)
{
	// The owner walks to the target by pathfinding instead of following the spline. m_uLinkToTake
	// stays set here, so that UpdateState_AttractedToNode can go on testing the link's exit
	// conditions.
	if (HasLinkFlag(rxLink, Kelvo_ServerNode_GamesceneSpline::kuFlagUsePathFinding))
	{
		EnterState_AttractedToNode(Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(rxLink.m_uTargetNode), &rxLink, 1.0f);
		return;
	}
	SetGamesceneFlag(kuIsStopped, false);
	DoShareBookkeeping(rxLink);
	HandleNavWidgetEntry(&rxLink);
	m_uLinkToTake = kuNoGuid;
	m_eGamesceneState = QUOR_GAMESCENE_STATE_ON_LINK;
}

// ---------------------------------------------------------------------------------------------------
// Attraction

void Quor_Behaviour_Gamescene::EnterState_AttractedToNode(Kelvo_ServerNode_GamesceneNode* pxNode,
														  Kelvo_ServerNode_GamesceneSpline* pxLink, f32 fSpeed)
{
	SetGamesceneFlag(kuLeaveNodeDueToMessage | kuExitConditionsSatisfied | kuPerformedSpecialAction | kuIsStopped, false);
	// Must come before the new lock, because m_uCurrentLockedNode holds a single GUID and
	// overwriting it would leave the old node locked.
	ReleaseCurrentLock();
	if (!pxNode)
	{
		Fail();
		return;
	}
	LockNode(*pxNode);
	m_uCurrentLockedNode = pxNode->GetGuid();
	// The claim lets a repeated pulse be recognised and ignored, and tells LeaveNode whether the
	// attractor is its own to free.
	if (Kelvo_ServerNode_GamesceneAttractor* pxAttractor = AsAttractor(pxNode))
		pxAttractor->m_uLockedByGuid = GetOwnerGuid();
	m_eGamesceneState = QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE;

	GetToBehaviourParams xParams;
	xParams.m_pxNode = pxNode;
	if (pxLink)
	{
		xParams.m_eContents = GetToBehaviourParams::NODE_AND_LINK;
		xParams.m_pxLink = pxLink;
		// With a link given, its final speed replaces fSpeed, so the 1.0 passed by
		// CarryOutDeparture has no effect.
		xParams.m_fSpeed = pxLink->GetFinalSpeed();
	}
	else
	{
		xParams.m_eContents = GetToBehaviourParams::NODE_ONLY;
		xParams.m_fSpeed = fSpeed;
	}

	Quor_Behaviour* pxGetTo = CreateGetToBehaviour(xParams);
	bool bActivated = pxGetTo != nullptr;
	// If this behaviour is not active yet, the child is linked inactive, and DoActivate starts it
	// along with the tree.
	if (pxGetTo && IsActivated())
		bActivated = pxGetTo->DoActivate();
	if (bActivated)
		LinkChild(pxGetTo);
	else
	{
		Fail();
		if (pxGetTo)
			DestroyGetToBehaviour(pxGetTo);
	}
	// The child moves the owner under normal physics; ExitState_AttractedToNode takes control
	// back.
	ResetOwnerPhysicsAfterGamescene();
}

void Quor_Behaviour_Gamescene::UpdateState_AttractedToNode()
{
	Quor_Behaviour* pxGetTo = m_pxChild;
	if (pxGetTo && !pxGetTo->IsFinished() && !pxGetTo->IsInError())
	{
		Kelvo_ServerNode_GamesceneSpline* pxLink = Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(m_uLinkToTake);
		// Drawn in by a message or pulse rather than along a link: there are no link conditions to
		// test, only the child to wait for.
		if (!pxLink)
			return;
		Kelvo_Gamescene_Node_Base* pxBase = m_pxCurrentGamesceneBaseData;
		// Swapped for the one call, so that the exit conditions are judged on the link being
		// followed and not on the widget left behind, then put back straight away.
		m_pxCurrentGamesceneBaseData = pxLink;
		UpdateExitConditions();
		m_pxCurrentGamesceneBaseData = pxBase;
		if (HasGamesceneFlag(kuExitConditionsSatisfied) &&
			HasBaseFlag(*pxLink, Kelvo_Gamescene_Node_Base::kuFlagCompleteBehaviourOnDeparture))
		{
			ExitCurrentState();
			SetGamesceneFlag(kuIsReadyForFreeAI, true);
		}
		return;
	}
	// Runs first because it removes the child and may find a failure, in which case no node is
	// entered. The current lock outlives a successful exit and names the node to enter.
	ExitState_AttractedToNode();
	if (!IsInError())
		EnterState_AtNode(Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(m_uCurrentLockedNode));
}

void Quor_Behaviour_Gamescene::ExitState_AttractedToNode()
{
	SetOwnerPhysicsForGamescene();
	// Does not override an orientation of higher priority chosen earlier in this frame.
	if (m_pxOwnerPhyObj && m_eOrientationMode <= QUOR_ORIENTATION_MODE_USE_FULL_ORIENTATION)
	{
		Kelvo_Matrix_3x3 xOrientation;
		GetOwnerOrientation(xOrientation);
		Kelvo_Quat(xOrientation).ToMatrix(xOrientation);
		SetDesiredOrientation(xOrientation, QUOR_ORIENTATION_MODE_USE_FULL_ORIENTATION);
	}

	Kelvo_ServerNode_GamesceneNode* pxNode = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(m_uCurrentLockedNode);
	if (!pxNode)
		Fail();
	else if (AsAttractor(pxNode))
	{
		// Tells the attractor that the pull is over; the message carries no payload, and the
		// sender's GUID says who it was.
		if (Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Kelvo_ServerNode_GamesceneAttractor::MSG_ARRIVED, 0, 0, nullptr))
		{
			pxMessage->SetToGuid(pxNode->GetGuid());
			pxMessage->SetFromGuid(GetOwnerGuid());
			Kelvo_Network::Send(pxMessage, true, false);
		}
	}

	Quor_Behaviour* pxGetTo = m_pxChild;
	if (!pxGetTo)
	{
		Fail();
		return;
	}
	UnlinkChild(pxGetTo);
	pxGetTo->DoDeactivate();
	// Must be read after the deactivation, which can still raise an error, and before the child is
	// destroyed.
	const bool bGetToFailed = pxGetTo->IsInError();
	DestroyGetToBehaviour(pxGetTo);
	if (bGetToFailed)
		Fail();
	// Leaving the state: the next entry (AT_NODE at the attraction node, or another attraction) sets it.
	if (m_eGamesceneState == QUOR_GAMESCENE_STATE_ATTRACTED_TO_NODE)
		m_eGamesceneState = NUM_QUOR_GAMESCENE_STATE;
}

// ---------------------------------------------------------------------------------------------------
// At a node

void Quor_Behaviour_Gamescene::EnterState_AtNode(Kelvo_ServerNode_GamesceneNode* pxNode)
{
	if (!pxNode)
	{
		Fail();
		return;
	}
	HandleNavWidgetEntry(pxNode);
	if (!HasGamesceneFlag(kuIsInConvoy))
	{
		// Both locks may name this very node, taken when the departure was decided. As the lock is
		// one bit, locking first and releasing afterwards would leave the node open.
		ReleasePendingLock();
		ReleaseCurrentLock();
		LockNode(*pxNode);
		m_uCurrentLockedNode = pxNode->GetGuid();
	}
	m_eGamesceneState = QUOR_GAMESCENE_STATE_AT_NODE;
	SetGamesceneFlag(kuAlreadyGotGroundHeightForThisNode, false);
	pxNode->EnterNode(GetOwnerGuid());
	// EnterNode can lead to a change of state, so the exit conditions are only evaluated if the
	// owner is still at the node.
	if (m_eGamesceneState == QUOR_GAMESCENE_STATE_AT_NODE)
	{
		// The entry frame does not shorten the wait.
		m_fTimer += m_fUpdateTimeSlice;
		UpdateExitConditions();
	}

	// A node's never-stop flag cancels its own stop flag, but not kuAlwaysStopAtNodes, which stops
	// the owner at every node.
	const bool bStopCandidate = (HasNodeFlag(*pxNode, Kelvo_ServerNode_GamesceneNode::kuFlagStopHere) &&
								 !HasNodeFlag(*pxNode, Kelvo_ServerNode_GamesceneNode::kuFlagNeverStopHere)) ||
								HasGamesceneFlag(kuAlwaysStopAtNodes);
	const bool bWantsToLeave = !HasGamesceneFlag(kuNodeDeparturePending) &&
							   (HasGamesceneFlag(kuLeaveNodeDueToMessage) || HasGamesceneFlag(kuExitConditionsSatisfied) ||
								m_uCurrentPathfindTarget != kuNoGuid);
	Kelvo_ServerNode_GamesceneSpline* pxLink = nullptr;
	if (bStopCandidate)
	{
		if (bWantsToLeave)
			pxLink = ChooseLink();
		if (!pxLink)
		{
			SetGamesceneFlag(kuIsStopped, true);
			// The wait is drawn again from the stop itself, replacing the value set on entry.
			m_fTimer = pxNode->m_fMinExitWaitTime + (pxNode->m_fMaxExitWaitTime - pxNode->m_fMinExitWaitTime) * RandomUnit();
			Kelvo_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
			GetOwnerPosition(xPosition);
			xPosition.x = pxNode->m_xPosition.x;
			xPosition.z = pxNode->m_xPosition.z;
			// When following the ground, the height comes from FollowGround, and taking the node's
			// y here would lift the owner off it or sink it.
			if (!HasGamesceneFlag(kuFollowGround))
				xPosition.y = pxNode->m_xPosition.y;
			SetOwnerPosition(xPosition, !HasBaseFlag(*pxNode, Kelvo_Gamescene_Node_Base::kuFlagDontTestDynamicsPosition));
			return;
		}
	}

	// Tells a dead end from an unlucky choice, since ChooseLink can return null while usable links
	// exist.
	bool bAnyUsable = false;
	const u32 uNumLinks = pxNode->m_puSplines ? pxNode->GetNumberOfSplines() : 0;
	for (u32 i = 0; i < uNumLinks && !bAnyUsable; ++i)
	{
		const Kelvo_ServerNode_GamesceneSpline* pxOut = Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(pxNode->m_puSplines[i]);
		bAnyUsable = pxOut && IsLinkUsable(*pxOut);
	}
	if (!bAnyUsable)
	{
		// With the exit conditions already met, UpdateState_AtNode asks ChooseLink every frame and
		// leaves as soon as a link opens.
		SetGamesceneFlag(kuExitConditionsSatisfied | kuIsStopped, true);
		return;
	}
	if (!pxLink)
		pxLink = ChooseLink();
	if (!pxLink)
		return;
	// Passing through: a short link is travelled, not skipped.
	DecideDeparture(*pxLink);
	// LeaveNode drops only the current lock, so the target locked by DecideDeparture stays
	// reserved during the change.
	LeaveNode(pxNode);
	CarryOutDeparture(*pxLink);
}

// Holds the owner on the node and prepares its departure. Choosing a link and leaving are separate
// steps, because the owner must come out of cover in between, which can take several frames.
void Quor_Behaviour_Gamescene::UpdateState_AtNode()
{
	Kelvo_ServerNode_GamesceneNode* pxNode = AsGamesceneNode(m_pxCurrentNavWidget);
	if (!pxNode)
		return;
	const bool bTestPosition = !HasBaseFlag(*pxNode, Kelvo_Gamescene_Node_Base::kuFlagDontTestDynamicsPosition);
	Kelvo_Vector_3 xPinned(0.0f, 0.0f, 0.0f);
	// Reads the present position so that y is kept when following the ground; x and z are pinned
	// to the node every frame.
	GetOwnerPosition(xPinned);
	xPinned.x = pxNode->m_xPosition.x;
	xPinned.z = pxNode->m_xPosition.z;
	if (!HasGamesceneFlag(kuFollowGround))
		xPinned.y = pxNode->m_xPosition.y;
	SetOwnerPosition(xPinned, bTestPosition);

	if (m_eAnimSequenceState == QUOR_ANIM_SEQUENCE_STATE_PLAYING || m_eAnimSequenceState == QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK)
		UpdateAnimState_Playing();
	UpdateSpecialActions();
	UpdateExitConditions();
	if (m_eOrientationMode <= QUOR_ORIENTATION_MODE_USE_FULL_ORIENTATION)
		SetDesiredOrientation(NodeOrientationMatrix(pxNode->m_xOrientation), QUOR_ORIENTATION_MODE_USE_FULL_ORIENTATION);

	Kelvo_ServerNode_GamesceneSpline* pxLink = nullptr;
	// Once a departure is pending no second link is chosen, which would move the lock to another
	// target while the owner is still leaving cover.
	if (!HasGamesceneFlag(kuNodeDeparturePending) &&
		(HasGamesceneFlag(kuLeaveNodeDueToMessage) || HasGamesceneFlag(kuExitConditionsSatisfied) ||
		 m_uCurrentPathfindTarget != kuNoGuid))
	{
		pxLink = ChooseLink();
		if (pxLink)
		{
			SetGamesceneFlag(kuNodeDeparturePending, true);
			DecideDeparture(*pxLink);
		}
	}

	// Placed between the choice and the departure, so that an owner not in cover can leave in the
	// same frame.
	UpdateCover(xPinned);

	if (HasGamesceneFlag(kuNodeDeparturePending) && m_eCoverState == QUOR_COVER_STATE_NONE)
	{
		LeaveNode(pxNode);
		// Null here means that the link was chosen in an earlier frame, so it is looked up by its
		// stored GUID.
		if (!pxLink)
			pxLink = Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(m_uLinkToTake);
		if (!pxLink)
		{
			// The chosen link has gone since it was chosen: the owner stays at the node.
			EnterState_AtNode(pxNode);
			return;
		}
		// A link too short to walk is skipped at a stop.
		if (pxLink->GetLength() < kfShortLinkLength)
			EnterState_AtNode(Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(pxLink->m_uTargetNode));
		else
			CarryOutDeparture(*pxLink);
		return;
	}

	// The ground height is sought once per stay, as the owner does not move while pinned.
	if (HasGamesceneFlag(kuFollowGround) && !HasGamesceneFlag(kuAlreadyGotGroundHeightForThisNode))
	{
		FollowGround();
		SetGamesceneFlag(kuAlreadyGotGroundHeightForThisNode, true);
	}

	if (CheckForRecovery())
		return;
	// Out of cover and still here, so no link was taken this frame: a node flagged to complete the
	// behaviour on departure then hands the owner to free AI instead.
	if ((HasGamesceneFlag(kuLeaveNodeDueToMessage) || HasGamesceneFlag(kuExitConditionsSatisfied)) &&
		m_pxCurrentGamesceneBaseData &&
		HasBaseFlag(*m_pxCurrentGamesceneBaseData, Kelvo_Gamescene_Node_Base::kuFlagCompleteBehaviourOnDeparture) &&
		m_eCoverState == QUOR_COVER_STATE_NONE)
	{
		LeaveNode(pxNode);
		StopSequence();
		SetGamesceneFlag(kuIsReadyForFreeAI, true);
	}
}

// ---------------------------------------------------------------------------------------------------
// On a link

void Quor_Behaviour_Gamescene::UpdateState_OnLink()
{
	Kelvo_ServerNode_GamesceneSpline* pxLink = AsGamesceneSpline(m_pxCurrentNavWidget);
	if (!pxLink)
		return;
	UpdateExitConditions();

	// A link with outgoing links of its own can be left before its end: when it stops being
	// usable, when its exit conditions are met or when a pathfinding target is set.
	if (pxLink->m_puSplines && pxLink->GetNumberOfSplines() > 0 &&
		(!IsLinkUsable(*pxLink) || HasGamesceneFlag(kuExitConditionsSatisfied) || m_uCurrentPathfindTarget != kuNoGuid))
	{
		if (Kelvo_ServerNode_GamesceneSpline* pxNext = ChooseLink())
		{
			// The pending lock still holds the old link's target, which this owner will no longer
			// reach.
			ReleasePendingLock();
			const bool bConvoy = HasLinkFlag(*pxNext, Kelvo_ServerNode_GamesceneSpline::kuFlagIsConvoyLink);
			SetGamesceneFlag(kuIsInConvoy, bConvoy);
			if (!bConvoy)
				if (Kelvo_ServerNode_GamesceneNode* pxTarget = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(pxNext->m_uTargetNode))
				{
					LockNode(*pxTarget);
					m_uPendingLockedNode = pxTarget->GetGuid();
				}
			m_eGamesceneState = NUM_QUOR_GAMESCENE_STATE;
			m_fTimeOnLink = 0.0f;
			m_fDistanceAlongLink = 0.0f;
			pxLink->GetPreviousTrackPointPos(m_axTransitionPoints[0], 0.0f);
			// The transition curve starts from where the owner actually stands, not from a fixed
			// point of the link, so there is no jump.
			GetOwnerPosition(m_axTransitionPoints[1]);
			pxNext->GetTransitionPoints(m_axTransitionPoints[2], m_axTransitionPoints[3]);
			m_fTransitionSectionLength = LengthOfTrackSection(m_axTransitionPoints, 0);
			SetGamesceneFlag(kuIsStopped, false);
			DoShareBookkeeping(*pxNext);
			HandleNavWidgetEntry(pxNext);
			// Set after the widget entry, and the movement below already runs in the new state
			// during this frame.
			m_eGamesceneState = QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION;
			m_fTimeOnLink = 0.0f;
			m_fDistanceAlongLink = 0.0f;
			m_fTimeOnThisNavWidget = 0.0f;
			m_fProportionAlongTransitionLink = 0.0f;
		}
	}

	UpdateMovement();
	if (HasGamesceneFlag(kuFollowGround))
		FollowGround();
	if (m_eAnimSequenceState == QUOR_ANIM_SEQUENCE_STATE_PLAYING || m_eAnimSequenceState == QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK)
		UpdateAnimState_Playing();
	if (CheckForRecovery())
		return;
	// The entry to a new link cleared the exit flag and replaced the base data, so right after a
	// switch this does not fire on the old link's conditions.
	if (HasGamesceneFlag(kuExitConditionsSatisfied) && m_pxCurrentGamesceneBaseData &&
		HasBaseFlag(*m_pxCurrentGamesceneBaseData, Kelvo_Gamescene_Node_Base::kuFlagCompleteBehaviourOnDeparture))
	{
		ExitCurrentState();
		SetGamesceneFlag(kuIsReadyForFreeAI, true);
	}
}

// ---------------------------------------------------------------------------------------------------
// Recovery

bool Quor_Behaviour_Gamescene::CheckForRecovery()
{
	if (!HasGamesceneFlag(kuNeedToEnterGamesceneRecovery))
		return false;
	// Any other state leaves the request standing, and it is taken up once one of these three is
	// reached.
	if (m_eGamesceneState != QUOR_GAMESCENE_STATE_AT_NODE && m_eGamesceneState != QUOR_GAMESCENE_STATE_ON_LINK &&
		m_eGamesceneState != QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION)
		return false;
	GetOwnerPosition(m_xRecoveryPosition);
	// ExitCurrentState returns to this state and clears the request when recovery ends.
	m_eRecoveryState = m_eGamesceneState;
	m_eGamesceneState = QUOR_GAMESCENE_STATE_RECOVER_POSITION;
	return true;
}

void Quor_Behaviour_Gamescene::UpdateState_RecoverPosition()
{
	// Nothing is measured while movement is held up, so the drop is judged only when the owner can
	// move.
	if (!CanUpdateMovement())
		return;
	Kelvo_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
	// With a recorded y of 10 and a present y of 14 the drop is 4; an owner that has risen gives a
	// negative difference.
	GetOwnerPosition(xPosition);
	// World y grows downward: a larger y is lower.
	if (xPosition.y - m_xRecoveryPosition.y > kfRecoveryDropLimit)
	{
		// The exit restores the interrupted state and clears the recovery request; the flag below
		// then lets the next PerFrameUpdate finish the behaviour.
		ExitCurrentState();
		SetGamesceneFlag(kuIsReadyForFreeAI, true);
		return;
	}
	UpdateMovement();
}
