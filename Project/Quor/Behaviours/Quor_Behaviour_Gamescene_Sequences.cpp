// The gamescene behaviour's animation sequences (the sequence message to the owner's actor, a playing
// template's end, death animation, orientation and rigid motion), the framework's exit conditions,
// the special-action hook and the cover cycle at a node.
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_Entry.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Vandrels/Quor/Gamescene/Quor_Gamescene_AnimSequenceData.h"

namespace
{
// Runs the timed parts of the behaviour, sequence playback and cover. A sequence is placed from
// the current node or link and sent to the owner's actor; each update then finds the entry for the
// elapsed time and turns or moves the owner, until no entry is left and an empty sequence is sent.
// Cover is a state machine: UpdateCover advances a timer and an interpolator, EnterCoverState sets
// them up on a change, and StopUsingCover and ChooseNewCoverEmerge decide when to leave and how to
// step out. Both work from the same nav widget, and cover gives way to a running sequence.
typedef Quor_Gamescene_AnimTemplate Template;

// Stepping out or back in takes 1/3 s; resting out and hiding last 3 to 6 s; an idle node looks for
// cover once a second.
constexpr f32 kfCoverEmergeRate = 3.0f;
constexpr f32 kfCoverIdleCheck = 1.0f;
constexpr f32 kfCoverMinWait = 3.0f, kfCoverWaitSpread = 3.0f;
// An enemy nearer than this, or this far above or below, ends cover.
constexpr f32 kfCoverMinEnemyDistanceSq = 25.0f;
constexpr f32 kfCoverMaxEnemyHeight = 5.0f;
constexpr f32 kfPi = 3.14159265358979f;

// The angle about the vertical axis of an orientation, as the engine's matrix-to-Euler conversion
// gives it, with its two cases for a matrix turned straight up or down.
f32 YAngle(const Kelvo_Matrix_3x3& rxM)
{
	// With e23 at 1 or -1, e13 and e33 are both zero and hold no angle, so other elements are
	// used. Comparing with >= and <= also catches a value that rounding has pushed just past 1.
	if (-rxM.e23 >= 1.0f)
		return std::atan2(rxM.e12, rxM.e32);
	if (-rxM.e23 <= -1.0f)
		return std::atan2(-rxM.e31, rxM.e11);
	return std::atan2(rxM.e13, rxM.e33);
}

// The matrix is taken by value, so the caller's own is not changed. For a rotation the transpose
// is the inverse, which is what RigidPlacing needs.
Kelvo_Matrix_3x3 TransposeOf(Kelvo_Matrix_3x3 xM)
{
	xM.Transpose();
	return xM;
}

Kelvo_ServerNode_GamesceneSpline* AsLink(Kelvo_ServerEntity_Node* pxWidget)
{
	// The classification is what makes the cast valid; a null widget gives null.
	return pxWidget && pxWidget->GetClassification() == Kelvo_ServerNode_GamesceneSpline::CLASSIFICATION
			   ? static_cast<Kelvo_ServerNode_GamesceneSpline*>(pxWidget)
			   : nullptr;
}
// A node is recognised by exclusion: it has gamescene data and is not a link. A further kind of
// widget with such data would be cast to a node here, so it would need its own test.
Kelvo_ServerNode_GamesceneNode* AsNode(Kelvo_ServerEntity_Node* pxWidget)
{
	return pxWidget && !AsLink(pxWidget) && Quor_Behaviour_Gamescene::GetGamesceneBaseData(pxWidget)
			   ? static_cast<Kelvo_ServerNode_GamesceneNode*>(pxWidget)
			   : nullptr;
}

// A rigid template's placing on a link: the link's start and the rotation R that turns the
// template's own net travel onto the link's heading.
void RigidPlacing(const Kelvo_ServerNode_GamesceneSpline& rxLink, const Template& rxTemplate, Kelvo_Vector_3& rxStart,
				  Kelvo_Matrix_3x3& rxR)
{
	Kelvo_Matrix_3x3 xM;
	rxLink.GetAnimTemplateStartPos(rxStart, xM);
	Kelvo_Vector_3 xTotal;
	Kelvo_Matrix_3x3 xTotalRotation;
	// A time far past the end asks for the template's whole travel.
	rxTemplate.GetMovementOffset(1.0e30f, xTotal, xTotalRotation);
	Kelvo_Matrix_3x3 xF;
	Kelvo_Maths::OrientationFromDirection(xF, xTotal);
	// The transpose of xF undoes the template's own heading and xM then applies the link's, so the
	// order of the product matters. If the template travels along x and the link starts along z, R
	// is the quarter turn from x to z.
	rxR = xM * TransposeOf(xF);
}

void SendSequence(u32 uOwner, const Quor_Gamescene_AnimSequenceData& rxData)
{
	Kelvo_Message* pxMessage =
		Kelvo_Network::CreateMessage(Quor_Behaviour_Gamescene::MSG_ANIM_SEQUENCE, sizeof(rxData), 0, &rxData);
	if (!pxMessage)
		return;
	pxMessage->SetToGuid(uOwner);
	pxMessage->SetFromGuid(uOwner);
	Kelvo_Network::Send(pxMessage, true, true);
}
} // namespace

void Quor_Behaviour_Gamescene::InformActorOfSequenceStart() const
{
	// A load can call this when the saved template was not found, so the pointer has to be tested.
	if (!m_pxCurrentAnimationTemplate)
		return;
	const Template& rxTemplate = *m_pxCurrentAnimationTemplate;
	Quor_Gamescene_AnimSequenceData xData;
	Kelvo_Vector_3 xStart(0.0f, 0.0f, 0.0f);
	f32 fYAngle = 0.0f;
	// Static templates stand at a node, the others start on a link. If the widget is not of the
	// matching kind, position and angle keep their zeros.
	if (rxTemplate.m_uTemplateType == Template::TYPE_STATIC)
	{
		if (const Kelvo_ServerNode_GamesceneNode* pxNode = AsNode(m_pxCurrentNavWidget))
		{
			xStart = pxNode->m_xPosition;
			fYAngle = pxNode->m_xOrientation.y;
		}
	}
	else if (const Kelvo_ServerNode_GamesceneSpline* pxLink = AsLink(m_pxCurrentNavWidget))
	{
		Kelvo_Matrix_3x3 xRotation;
		// A rigid template carries its own travel and must be turned onto the link; any other type
		// takes the link's start orientation as it is.
		if (rxTemplate.m_uTemplateType == Template::TYPE_RIGID)
			RigidPlacing(*pxLink, rxTemplate, xStart, xRotation);
		else
			pxLink->GetAnimTemplateStartPos(xStart, xRotation);
		fYAngle = YAngle(xRotation);
	}
	xData.m_xStartPosition.Set(xStart);
	xData.m_fStartOrientationY = fYAngle;
	// This is a time on the sequence clock, the same one UpdateAnimState_Playing subtracts it
	// from.
	xData.m_fStartTimer = m_fAnimSequenceStartTime;
	xData.m_uAnimTemplateSequenceID = rxTemplate.m_uUniqueID;
	SendSequence(GetOwnerGuid(), xData);
}

void Quor_Behaviour_Gamescene::UpdateAnimState_Playing()
{
	if (!m_pxCurrentAnimationTemplate)
		return;
	const Template& rxTemplate = *m_pxCurrentAnimationTemplate;
	const bool bRigid = rxTemplate.m_uTemplateType == Template::TYPE_RIGID;
	const f32 fTime = Quor_Gamescene_AnimTemplate_System::GetTimeForAnimSequence() - m_fAnimSequenceStartTime;
	const Quor_Gamescene_AnimTemplate_Entry* pxEntry = rxTemplate.GetCurrentEntry(fTime);
	// No entry for the elapsed time means the template has run out. A default-built record goes to
	// the actor, and rigid links get a finished state of their own, which exit condition 2 does
	// not accept.
	if (!pxEntry)
	{
		SendSequence(GetOwnerGuid(), Quor_Gamescene_AnimSequenceData());
		m_uSpecificDeathAnimation = 0;
		m_eAnimSequenceState = bRigid ? QUOR_ANIM_SEQUENCE_STATE_FINISHED_RIGID_LINK : QUOR_ANIM_SEQUENCE_STATE_FINISHED;
		return;
	}
	// An entry that is not of the death type leaves the last value standing, so it lasts until a
	// later entry replaces it or the sequence ends.
	if (pxEntry->m_bDeathType)
		m_uSpecificDeathAnimation = pxEntry->m_uDeathAnimHashID;
	if (rxTemplate.m_uTemplateType == Template::TYPE_STATIC)
	{
		// Just the angle about y is passed on, so a tilted node does not tilt the owner.
		if (const Kelvo_ServerNode_GamesceneNode* pxNode = AsNode(m_pxCurrentNavWidget))
			SetDesiredOrientation(NodeOrientationMatrix(Kelvo_Euler_3(0.0f, pxNode->m_xOrientation.y, 0.0f)),
								  QUOR_ORIENTATION_MODE_USE_ANIM_TEMPLATE);
	}
	else if (bRigid)
	{
		const Kelvo_ServerNode_GamesceneSpline* pxLink = AsLink(m_pxCurrentNavWidget);
		if (!pxLink)
			return;
		Kelvo_Vector_3 xStart;
		Kelvo_Matrix_3x3 xR;
		RigidPlacing(*pxLink, rxTemplate, xStart, xR);
		Kelvo_Vector_3 xOffset;
		Kelvo_Matrix_3x3 xOffsetRotation;
		rxTemplate.GetMovementOffset(fTime, xOffset, xOffsetRotation);
		// The position is worked out from the start and the total offset each time, not added to
		// the last one, so uneven time slices build up no error.
		SetOwnerPosition(xStart + xOffset * xR, true);
		SetDesiredOrientation(xR * xOffsetRotation, QUOR_ORIENTATION_MODE_USE_ANIM_TEMPLATE);
	}
}

void Quor_Behaviour_Gamescene::UpdateExitConditions()
{
	// The flag latches: once it is set the conditions are not looked at again, and the timer of
	// condition 4 stops counting.
	if (HasGamesceneFlag(kuExitConditionsSatisfied) || !m_pxCurrentGamesceneBaseData)
		return;
	const Kelvo_Gamescene_Node_Base& rxBase = *m_pxCurrentGamesceneBaseData;
	bool bSatisfied = false;
	switch (rxBase.m_uExitConditions)
	{
	case 1:
		bSatisfied = HasBeenAlerted();
		break;
	case 2:
		bSatisfied = m_eAnimSequenceState == QUOR_ANIM_SEQUENCE_STATE_FINISHED;
		break;
	case 3:
		// The guid is tested first, so no distance is asked for when no actor is set.
		bSatisfied = rxBase.m_uRangeActorGuid != kuNoGuid && GetDistanceToActor(rxBase.m_uRangeActorGuid) < rxBase.m_fRangeFromActor;
		break;
	case 4:
		// The timer counts down just while this condition is being tested: 2.0 with slices of 0.1
		// is used up after about 20 updates.
		m_fTimer -= m_fUpdateTimeSlice;
		bSatisfied = m_fTimer <= 0.0f;
		break;
	case 5:
		bSatisfied = HasSpottedEnemy();
		break;
	default:
		break;
	}
	if (bSatisfied)
		SetGamesceneFlag(kuExitConditionsSatisfied, true);
}

void Quor_Behaviour_Gamescene::UpdateSpecialActions() {}

void Quor_Behaviour_Gamescene::EnterCoverState(QUOR_COVER_STATE eState)
{
	m_eCoverState = eState;
	switch (eState)
	{
	case QUOR_COVER_STATE_NONE:
		m_fCoverEmergeInterpolator = 0.0f;
		m_fCoverStateTimer = kfCoverIdleCheck;
		SetCoverAnimState(QUOR_COVER_ANIMATION_NONE);
		break;
	case QUOR_COVER_STATE_OUT:
		m_fCoverEmergeInterpolator = 0.0f;
		m_fCoverStateTimer = 0.0f;
		// The emerge type is added to the first animation of a run, so the left, right and up
		// animations must stand in the same order as QUOR_COVER_EMERGE_TYPE. The return animations
		// below depend on this too.
		SetCoverAnimState(QUOR_COVER_ANIMATION(QUOR_COVER_ANIMATION_EMERGE_LEFT + s32(m_eEmergeType)));
		// Emerging upwards is done by standing up from a crouch; going back in crouches the owner
		// again.
		if (m_eEmergeType == QUOR_COVER_EMERGE_UP)
			SetCrouched(false);
		break;
	case QUOR_COVER_STATE_REST:
		m_fCoverEmergeInterpolator = 1.0f;
		// A random value of 0.5 gives 3 + 3 * 0.5 = 4.5 s.
		m_fCoverStateTimer = kfCoverMinWait + kfCoverWaitSpread * RandomUnit();
		break;
	case QUOR_COVER_STATE_IN:
		// The interpolator is left alone, so an owner that turns back partway returns from where
		// it is: from 0.4 that takes about 0.13 s.
		m_fCoverStateTimer = 0.0f;
		SetCoverAnimState(QUOR_COVER_ANIMATION(QUOR_COVER_ANIMATION_RETURN_LEFT + s32(m_eEmergeType)));
		if (m_eEmergeType == QUOR_COVER_EMERGE_UP)
			SetCrouched(true);
		break;
	case QUOR_COVER_STATE_HIDE:
		m_fCoverEmergeInterpolator = 0.0f;
		m_fCoverStateTimer = kfCoverMinWait + kfCoverWaitSpread * RandomUnit();
		break;
	default:
		break;
	}
}

void Quor_Behaviour_Gamescene::UpdateCover(const Kelvo_Vector_3& rxNodePosition)
{
	const f32 fDt = m_fUpdateTimeSlice;
	switch (m_eCoverState)
	{
	case QUOR_COVER_STATE_NONE:
		m_fCoverStateTimer -= fDt;
		if (m_fCoverStateTimer < 0.0f)
		{
			// The timer is set again first, so when ChooseNewCoverEmerge finds nothing and leaves
			// the state alone, the next look comes a second later.
			m_fCoverStateTimer = kfCoverIdleCheck;
			if (!StopUsingCover())
				ChooseNewCoverEmerge();
		}
		break;
	case QUOR_COVER_STATE_OUT:
		if (ShouldReEnterCover() || StopUsingCover())
			EnterCoverState(QUOR_COVER_STATE_IN);
		else
		{
			// Slices of 0.1 s add 0.3 each, so the fourth update reaches 1.2 and enters REST,
			// which sets the value back to exactly 1.
			m_fCoverEmergeInterpolator += kfCoverEmergeRate * fDt;
			if (m_fCoverEmergeInterpolator >= 1.0f)
				EnterCoverState(QUOR_COVER_STATE_REST);
		}
		break;
	case QUOR_COVER_STATE_REST:
		m_fCoverStateTimer -= fDt;
		if (m_fCoverStateTimer < 0.0f || ShouldReEnterCover() || StopUsingCover())
			EnterCoverState(QUOR_COVER_STATE_IN);
		break;
	case QUOR_COVER_STATE_IN:
		m_fCoverEmergeInterpolator -= kfCoverEmergeRate * fDt;
		if (m_fCoverEmergeInterpolator <= 0.0f)
			EnterCoverState(QUOR_COVER_STATE_HIDE);
		break;
	case QUOR_COVER_STATE_HIDE:
		// OUT and REST answer StopUsingCover by going in first, so that the return is played
		// before cover ends here.
		if (StopUsingCover())
		{
			EnterCoverState(QUOR_COVER_STATE_NONE);
			break;
		}
		m_fCoverStateTimer -= fDt;
		// Once the wait has run out the timer stays negative, so stepping out is tried again on
		// each update until it is allowed.
		if (m_fCoverStateTimer < 0.0f && !ShouldReEnterCover() && !StopUsingCover())
			ChooseNewCoverEmerge();
		break;
	default:
		break;
	}
	// Stepping out to a side moves the owner along the node's own x axis, up to 1 m.
	const Kelvo_ServerNode_GamesceneNode* pxNode = AsNode(m_pxCurrentNavWidget);
	if (m_fCoverEmergeInterpolator > 0.0f && m_eEmergeType != QUOR_COVER_EMERGE_UP && pxNode)
	{
		// Left is the negative x side: half out to the left gives -0.5. The offset is added to the
		// node's position and not to the owner's, so it does not add up from update to update.
		const f32 fSide = m_eEmergeType == QUOR_COVER_EMERGE_RIGHT ? m_fCoverEmergeInterpolator : -m_fCoverEmergeInterpolator;
		SetOwnerPosition(rxNodePosition + Kelvo_Vector_3(fSide, 0.0f, 0.0f) * NodeOrientationMatrix(pxNode->m_xOrientation), true);
	}
}

bool Quor_Behaviour_Gamescene::StopUsingCover() const
{
	if (HasGamesceneFlag(kuNodeDeparturePending))
		return true;
	// The range test depends on the sequence states from ONLINE_PAUSE to PLAYING_RIGID_LINK
	// staying together in the enumeration.
	if (m_eAnimSequenceState >= QUOR_ANIM_SEQUENCE_STATE_ONLINE_PAUSE &&
		m_eAnimSequenceState <= QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK)
		return true;
	Kelvo_Vector_3 xEnemy;
	if (!GetEnemyPosition(xEnemy))
		return true;
	Kelvo_Vector_3 xOwner;
	GetOwnerPosition(xOwner);
	const Kelvo_Vector_3 xTo = xEnemy - xOwner;
	// The distance is compared squared: an enemy 4 m away gives 16, below 25, and ends cover.
	if (xTo.MagnitudeSquared() < kfCoverMinEnemyDistanceSq || std::fabs(xTo.y) > kfCoverMaxEnemyHeight)
		return true;
	const Kelvo_ServerNode_GamesceneNode* pxNode = AsNode(m_pxCurrentNavWidget);
	if (!pxNode)
		return true;
	// This is the enemy's bearing relative to the node's facing. fmod keeps it within one full
	// turn either way, so a single correction brings it into -pi to pi. A direction of 3.0 and a
	// node angle of -3.0 give 6.0, which becomes about -0.28.
	f32 fBearing = std::fmod(std::atan2(xTo.x, xTo.z) - pxNode->m_xOrientation.y, 2.0f * kfPi);
	if (fBearing < -kfPi)
		fBearing += 2.0f * kfPi;
	else if (fBearing >= kfPi)
		fBearing -= 2.0f * kfPi;
	// Positive bearings are clockwise, and each side has its own limit. With a clockwise limit of
	// 0.5, a bearing of 0.6 ends cover while exactly 0.5 does not.
	if (fBearing > 0.0f)
		return fBearing > pxNode->m_fMaxCoverAngleClockwise;
	return -fBearing > pxNode->m_fMaxCoverAngleAnticlockwise;
}

void Quor_Behaviour_Gamescene::ChooseNewCoverEmerge()
{
	const Kelvo_ServerNode_GamesceneNode* pxNode = AsNode(m_pxCurrentNavWidget);
	if (!pxNode || !m_pxCurrentGamesceneBaseData)
		return;
	const u32 uNodeFlags = pxNode->m_uGamesceneNodeFlags;
	const u32 uBaseFlags = m_pxCurrentGamesceneBaseData->m_uGamesceneBaseFlags;
	// The sizes match the most that can be added below: left and right when standing, and up as
	// well when crouching. A further choice needs a larger array.
	QUOR_COVER_EMERGE_TYPE aeStanding[2], aeCrouching[3];
	u32 uStanding = 0, uCrouching = 0;
	if (uBaseFlags & Kelvo_Gamescene_Node_Base::kuFlagCanStand)
	{
		if (uNodeFlags & Kelvo_ServerNode_GamesceneNode::kuFlagCanStandEmergeLeft)
			aeStanding[uStanding++] = QUOR_COVER_EMERGE_LEFT;
		if (uNodeFlags & Kelvo_ServerNode_GamesceneNode::kuFlagCanStandEmergeRight)
			aeStanding[uStanding++] = QUOR_COVER_EMERGE_RIGHT;
	}
	if (uBaseFlags & Kelvo_Gamescene_Node_Base::kuFlagCanCrouch)
	{
		if (uNodeFlags & Kelvo_ServerNode_GamesceneNode::kuFlagCanCrouchEmergeLeft)
			aeCrouching[uCrouching++] = QUOR_COVER_EMERGE_LEFT;
		if (uNodeFlags & Kelvo_ServerNode_GamesceneNode::kuFlagCanCrouchEmergeRight)
			aeCrouching[uCrouching++] = QUOR_COVER_EMERGE_RIGHT;
		if (uNodeFlags & Kelvo_ServerNode_GamesceneNode::kuFlagCanCrouchEmergeUp)
			aeCrouching[uCrouching++] = QUOR_COVER_EMERGE_UP;
	}
	// This must come before the remainders below, which would otherwise divide by zero. The cover
	// state is left as it was.
	if (uStanding + uCrouching == 0)
		return;
	bool bCrouching = uCrouching > 0;
	if (uStanding > 0 && uCrouching > 0)
	{
		// The posture is weighted by its number of choices, so each way out is about equally
		// likely: with 2 standing and 3 crouching, crouching is taken 3 times in 5.
		bCrouching = RandomInteger() % (uStanding + uCrouching) < uCrouching;
		SetCrouched(bCrouching);
	}
	m_eEmergeType = bCrouching ? aeCrouching[RandomInteger() % uCrouching] : aeStanding[RandomInteger() % uStanding];
	// The emerge type has to be set before this call, which chooses the animation from it.
	EnterCoverState(QUOR_COVER_STATE_OUT);
}
