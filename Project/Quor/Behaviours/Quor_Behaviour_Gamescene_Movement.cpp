// The gamescene behaviour's movement: the per-frame loop along links and transitions (a frame's rest
// carried on past nodes the owner passes through), the return to a recovery spot, link pauses,
// ground following, travel orientation, footsteps for the AI's hearing, the two teleports and the
// framework's owner interface over the owner's physical object and its client twin.
//
// A link or transition whose average speed is 0 does not move the owner for the frame (it waits, and
// no share of the frame is divided by that speed).
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"

#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery_Results.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

namespace
{
typedef Kelvo_ServerNode_GamesceneSpline Link;

// A move shorter than this (squared) needs no test, and a test reaching this near the target counts.
constexpr f32 kfTinyMoveSq = 1.0e-6f;
// GetDistanceToActor answers with this when there is no actor or no owner, so a "nearer than" test
// such as the one in UpdatePauseStatus fails.
constexpr f32 kfFarAway = 1.0e30f;
// Travel orientation turns only for a horizontal step longer than this times the frame (squared).
constexpr f32 kfTurnStepSqPerSecond = 0.001f;
// Y grows downwards here: subtracting this vector lifts a point, and a negative Y displacement
// raises the owner.
const Kelvo_Vector_3 kxDown(0.0f, 1.0f, 0.0f);
// Passes, not seconds: a frame normally needs one pass plus one for each node or transition end
// crossed within it.
constexpr u32 kuMaxPassesPerFrame = 64;

// Null for a null widget and also for one that is not a spline. The classification test has to
// come before the cast, because the current widget may just as well be a node.
Link* AsLink(Kelvo_ServerEntity_Node* pxWidget)
{
	return pxWidget && pxWidget->GetClassification() == Link::CLASSIFICATION ? static_cast<Link*>(pxWidget) : nullptr;
}

// The flag is a negative one, so a link without it has its moves tested. The result goes straight
// in as SetOwnerPosition's bTest.
bool TestsPosition(const Link& rxLink)
{
	return !(rxLink.m_uGamesceneBaseFlags & Kelvo_Gamescene_Node_Base::kuFlagDontTestDynamicsPosition);
}

// The paused and finished sequence states do not count; callers use this to decide whether an
// orientation must also be written at the template's strength.
bool SequencePlaying(QUOR_ANIM_SEQUENCE_STATE eState)
{
	return eState == QUOR_ANIM_SEQUENCE_STATE_PLAYING || eState == QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK;
}
} // namespace

// Offsets in metres from the owner's position. The first entry is the spot itself; all the others
// have a negative Y and so lift the owner, by 0.02 up to 1.5, some with a sideways step of 0.05 or
// 0.1.
const Kelvo_Vector_3 Quor_Behaviour_Gamescene::s_axTeleportDisplacements[kuNumTeleportDisplacements] = {
	{0.0f, 0.0f, 0.0f},		{0.0f, -0.025f, 0.0f},	{0.0f, -0.05f, 0.0f},  {0.05f, -0.02f, 0.0f}, {-0.05f, -0.02f, 0.0f},
	{0.0f, -0.02f, 0.05f},	{0.0f, -0.02f, -0.05f}, {0.0f, -0.1f, 0.0f},   {0.1f, -0.04f, 0.0f},  {-0.1f, -0.04f, 0.0f},
	{0.0f, -0.04f, 0.1f},	{0.0f, -0.04f, -0.1f},	{0.0f, -0.2f, 0.0f},   {0.1f, -0.1f, 0.0f},	  {-0.1f, -0.1f, 0.0f},
	{0.0f, -0.1f, 0.1f},	{0.0f, -0.1f, -0.1f},	{0.0f, -0.25f, 0.0f},  {0.1f, -0.2f, 0.0f},	  {-0.1f, -0.2f, 0.0f},
	{0.0f, -0.2f, 0.1f},	{0.0f, -0.2f, -0.1f},	{0.0f, -0.35f, 0.0f},  {0.0f, -0.5f, 0.0f},	  {0.0f, -0.7f, 0.0f},
	{0.0f, -0.9f, 0.0f},	{0.0f, -1.2f, 0.0f},	{0.0f, -1.5f, 0.0f},
};

// Works with a share of the frame rather than with seconds: fRemaining starts at 1 and the helpers
// reduce it. With a slice of 0.1 s, a link that ends 0.04 s before the step does leaves 0.4, so a
// following link moves for 0.04 s. The facing is then worked out once, from the whole frame's
// movement.
void Quor_Behaviour_Gamescene::UpdateMovement()
{
	if (Kelvo_Timers::s_fGameTimeScale == 0.0f || !CanUpdateMovement())
		return;
	if (m_eAnimSequenceState == QUOR_ANIM_SEQUENCE_STATE_FINISHED_RIGID_LINK)
	{
		// A rigid template has carried the owner along the whole link: the link ends here.
		Link* pxLink = AsLink(m_pxCurrentNavWidget);
		// The link state is given up before the node is entered, the same way an arrival in
		// UpdateLinkMovement does it.
		m_eGamesceneState = NUM_QUOR_GAMESCENE_STATE;
		m_fTimeOnLink = m_fDistanceAlongLink = 0.0f;
		EnterState_AtNode(pxLink ? Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(pxLink->m_uTargetNode) : nullptr);
		return;
	}
	// Pause conditions belong to links, so they are not evaluated while the owner is being brought
	// back to a recovery spot.
	if (m_eGamesceneState != QUOR_GAMESCENE_STATE_RECOVER_POSITION)
	{
		UpdatePauseStatus();
		if (IsStopped())
			return;
	}
	// Each pass ends the frame or uses some of it up; the cap guards against a ring of links that take
	// no time at all.
	f32 fRemaining = 1.0f;
	for (u32 uPass = 0; uPass < kuMaxPassesPerFrame && !IsStopped() && fRemaining > 0.0f; ++uPass)
	{
		if (m_eGamesceneState == QUOR_GAMESCENE_STATE_ON_LINK)
			UpdateLinkMovement(fRemaining);
		else if (m_eGamesceneState == QUOR_GAMESCENE_STATE_LINK_TO_LINK_TRANSITION)
			UpdateTransitionMovement(fRemaining);
		else if (m_eGamesceneState == QUOR_GAMESCENE_STATE_RECOVER_POSITION)
		{
			// One step back towards the recovery spot at 4 m/s; reaching it returns to the stored state.
			Kelvo_Vector_3 xOwner;
			GetOwnerPosition(xOwner);
			const Kelvo_Vector_3 xTo = m_xRecoveryPosition - xOwner;
			const f32 fDistance = xTo.Magnitude();
			const f32 fStep = kfRecoverySpeed * m_fUpdateTimeSlice;
			// With a slice of 0.05 s the step is 0.2 m: from 1 m away the owner covers a fifth of
			// the way, and from 0.2 m or less it is put on the spot itself. A distance of 0 ends
			// here too, so the division below never sees it.
			if (fDistance <= fStep)
			{
				SetOwnerPosition(m_xRecoveryPosition, true);
				ExitCurrentState();
			}
			else
				SetOwnerPosition(xOwner + xTo * (fStep / fDistance), true);
			// Recovery uses up the frame, so the state it returns to moves the owner from the next
			// frame on.
			fRemaining = 0.0f;
		}
		else
			break;
	}

	Kelvo_Vector_3 xPosition;
	GetOwnerPosition(xPosition);
	const Link* pxLink = AsLink(m_pxCurrentNavWidget);
	if (m_eGamesceneState == QUOR_GAMESCENE_STATE_ON_LINK && pxLink &&
		!(pxLink->m_uGamesceneSplineFlags & Link::kuFlagTakeOrientationFromPoints))
	{
		// Measured from where the previous update left the owner, not from the last pass, so a
		// frame that crosses a node gives one facing for the whole step. Height is dropped to keep
		// the owner upright on slopes.
		Kelvo_Vector_3 xStep = xPosition - m_xOldPosition;
		xStep.y = 0.0f;
		if (pxLink->m_uGamesceneSplineFlags & Link::kuFlagTravelBackwards)
			xStep = -xStep;
		// Keeps the old facing when the step is too short to give a steady direction. At a slice
		// of 0.04 s the limit is 0.00004 square metres, a step of about 6 mm.
		if (xStep.MagnitudeSquared() > kfTurnStepSqPerSecond * m_fUpdateTimeSlice)
		{
			Kelvo_Matrix_3x3 xFacing;
			Kelvo_Maths::OrientationFromDirection(xFacing, xStep);
			SetDesiredOrientation(xFacing, QUOR_ORIENTATION_MODE_USE_ORIENT_Y);
			// The second write raises the frame's mode to the template's, so that later writes of
			// a weaker mode no longer replace this facing.
			if (SequencePlaying(m_eAnimSequenceState))
				SetDesiredOrientation(xFacing, QUOR_ORIENTATION_MODE_USE_ANIM_TEMPLATE);
		}
	}
	// Stored in whatever state the loop ended, so the first step on a new link is compared with a
	// recent position. The early returns above leave it as it was.
	m_xOldPosition = xPosition;
}

// Advances the owner along the current link in one of two ways: by distance, when the animation or
// the custom hook supplies a velocity, or by the link's own timing. Both give an overshoot in
// seconds, which is more than 0 once the step runs past the link's end. The counters are stored
// only after the owner has really been moved.
void Quor_Behaviour_Gamescene::UpdateLinkMovement(f32& rfRemaining)
{
	Link* pxLink = AsLink(m_pxCurrentNavWidget);
	if (!pxLink)
	{
		rfRemaining = 0.0f;
		return;
	}
	const Link& rxLink = *pxLink;
	f32 fStep = m_fUpdateTimeSlice * rfRemaining;
	Kelvo_Vector_3 xPosition;
	Kelvo_Quat xRotation;
	f32 fOvershoot = 0.0f;
	f32 fDistance = 0.0f;
	bool bBySpeed = false;
	Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
	// Both the flag and a current template are needed; otherwise the custom hook is asked. An
	// animation velocity of zero still counts as speed-driven, so the owner stands still instead
	// of falling back to the link's timing.
	if ((rxLink.m_uGamesceneSplineFlags & Link::kuFlagTakeSpeedFromAnimation) && m_pxCurrentAnimationTemplate)
	{
		GetOwnerAnimationVelocity(xVelocity);
		bBySpeed = true;
	}
	else
		bBySpeed = CalculateCustomLinkMovement(rxLink, fStep, xVelocity);
	if (bBySpeed)
	{
		const f32 fSpeed = xVelocity.Magnitude();
		fDistance = m_fDistanceAlongLink + fSpeed * fStep;
		const f32 fUsed = rxLink.GetPositionFromDistance(fDistance, xPosition, &xRotation);
		// Turns the metres left over into seconds. From 2.0 m at 1.5 m/s, a 0.1 s step asks for
		// 2.15 m; if the link gives back 2.1, the overshoot is 0.05 / 1.5, about 0.033 s. At zero
		// speed nothing is left over and nothing is divided.
		fOvershoot = fSpeed > 0.0f ? (fDistance - fUsed) / fSpeed : 0.0f;
	}
	else
	{
		f32 fMultiplier = 1.0f;
		// Keeping within range takes precedence over hurrying back to cover; the two multipliers
		// are never combined.
		if (ShouldKeepWithinRange())
			fMultiplier = GetKeepWithinRangeLinkMovementMultiplier();
		else if (ShouldReEnterCover())
		{
			const f32 fSpeed = rxLink.GetSpeedFromTime(m_fTimeOnLink);
			// Speeds a slow link up to 5 m/s without ever slowing a fast one: at 2 m/s the
			// multiplier is 2.5, at 8 m/s it stays 1. A stretch with zero speed keeps its own
			// timing.
			fMultiplier = fSpeed > 0.0f ? std::clamp(5.0f / fSpeed, 1.0f, 500.0f) : 1.0f;
		}
		// The step itself is scaled, so the overshoot is in the same scaled seconds and their
		// ratio below is still a share of the frame.
		fStep *= fMultiplier;
		fOvershoot = rxLink.GetPositionFromTime(m_fTimeOnLink + fStep, xPosition, &xRotation);
	}
	if (!SetOwnerPosition(xPosition, TestsPosition(rxLink)))
	{
		// Blocked: the owner waits where it is and the link's clock stands still.
		rfRemaining = 0.0f;
		return;
	}
	if (rxLink.m_uGamesceneSplineFlags & Link::kuFlagTakeOrientationFromPoints)
	{
		const Kelvo_Matrix_3x3 xFacing = Kelvo_ServerEntity_PhysicalObject::MatrixFromQuat(xRotation);
		SetDesiredOrientation(xFacing, QUOR_ORIENTATION_MODE_USE_FULL_ORIENTATION);
		if (SequencePlaying(m_eAnimSequenceState))
			SetDesiredOrientation(xFacing, QUOR_ORIENTATION_MODE_USE_ANIM_TEMPLATE);
	}
	// An owner carried by a rigid template does not arrive here; its link ends in UpdateMovement
	// when the sequence reports that it has finished. Landing exactly on the end gives no
	// overshoot, so the arrival then comes with a later step.
	if (fOvershoot > 0.0f && fStep > 0.0f && m_eAnimSequenceState != QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK)
	{
		// Arrival: the share of the step not used on this link carries on past the node.
		rfRemaining *= std::min(fOvershoot / fStep, 1.0f);
		m_eGamesceneState = NUM_QUOR_GAMESCENE_STATE;
		// Cleared before the node is entered, so that a follow-on link does not inherit this
		// link's progress.
		m_fTimeOnLink = m_fDistanceAlongLink = 0.0f;
		EnterState_AtNode(Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(rxLink.m_uTargetNode));
		return;
	}
	// The distance counts only while the link is speed-driven, whereas the time on the link grows
	// in both cases.
	m_fDistanceAlongLink = bBySpeed ? fDistance : 0.0f;
	m_fTimeOnLink += fStep;
	rfRemaining = 0.0f;
	// The link's average speed decides, not the owner's present one. On slower links the timer
	// just holds its value. At 0.04 s a frame the sound comes on the 38th frame, after 1.52 s.
	if (rxLink.GetAverageLinkSpeed() > kfFootStepMinLinkSpeed)
	{
		m_fFootStepSoundForAITimer += m_fUpdateTimeSlice;
		if (m_fFootStepSoundForAITimer > kfFootStepInterval)
		{
			m_fFootStepSoundForAITimer = 0.0f;
			MakeFootStepSoundForAI();
		}
	}
}

// Moves the owner along the curve that joins two links; m_pxCurrentNavWidget is already the link
// being joined, and its average speed sets the pace. Progress is in metres, and at the end of the
// curve the owner is handed over to ON_LINK within the same frame.
void Quor_Behaviour_Gamescene::UpdateTransitionMovement(f32& rfRemaining)
{
	Link* pxLink = AsLink(m_pxCurrentNavWidget);
	const f32 fStep = pxLink ? m_fUpdateTimeSlice * pxLink->GetAverageLinkSpeed() : 0.0f;
	if (!(fStep > 0.0f))
	{
		// No speed: no movement this frame, and nothing to divide by.
		rfRemaining = 0.0f;
		return;
	}
	Link& rxLink = *pxLink;
	f32 fProportion = m_fProportionAlongTransitionLink + fStep;
	// Reaching the length exactly is not yet the end; the next step then finishes the curve using
	// none of the frame.
	const bool bDone = fProportion > m_fTransitionSectionLength;
	if (bDone)
		fProportion = m_fTransitionSectionLength;
	Kelvo_Vector_3 xPoint(0.0f, 0.0f, 0.0f);
	// The curve takes a fraction from 0 to 1. A section of no length goes straight to its end,
	// which avoids dividing 0 by 0.
	SmoothTrackPosition(m_axTransitionPoints, m_fTransitionSectionLength > 0.0f ? fProportion / m_fTransitionSectionLength : 1.0f,
						&xPoint);
	Kelvo_Vector_3 xPosition;
	GetOwnerPosition(xPosition);
	// Only X and Z come from the curve; the owner's height is left alone.
	xPosition.x = xPoint.x;
	xPosition.z = xPoint.z;
	// When blocked, the progress is not stored, so the same step is tried again next frame.
	if (!SetOwnerPosition(xPosition, TestsPosition(rxLink)))
	{
		rfRemaining = 0.0f;
		return;
	}
	if (!bDone)
	{
		m_fProportionAlongTransitionLink = fProportion;
		rfRemaining = 0.0f;
		return;
	}
	// At 0.4 m of a 0.5 m curve with a step of 0.2 m, only 0.1 m is used: half the frame is taken
	// and the rest goes to the link.
	rfRemaining -= (fProportion - m_fProportionAlongTransitionLink) / fStep;
	m_fProportionAlongTransitionLink = fProportion;
	// The link is joined at the entry time it reports, not at 0, and UpdateLinkMovement carries on
	// from there in the next pass.
	m_fTimeOnLink = rxLink.GetTransitionEntryTime();
	m_fDistanceAlongLink = 0.0f;
	SetGamesceneFlag(kuIsStopped, false);
	DoShareBookkeeping(rxLink);
	HandleNavWidgetEntry(&rxLink);
	m_uLinkToTake = kuNoGuid;
	m_eGamesceneState = QUOR_GAMESCENE_STATE_ON_LINK;
}

// Refreshes the pause flag from the current link's condition. Conditions 1 and 2 follow the
// owner's senses, so the pause lifts when they do; condition 3 only ever sets the flag. An unknown
// condition leaves it unchanged.
void Quor_Behaviour_Gamescene::UpdatePauseStatus()
{
	if (const Link* pxLink = AsLink(m_pxCurrentNavWidget))
	{
		switch (pxLink->m_uPauseCondition)
		{
		case 0:
			SetGamesceneFlag(kuPausedOnLink, false);
			break;
		case 1:
			SetGamesceneFlag(kuPausedOnLink, HasBeenAlerted());
			break;
		case 2:
			SetGamesceneFlag(kuPausedOnLink, HasSpottedEnemy());
			break;
		case 3:
			// Once the actor has come near, the pause holds until another widget is entered.
			if (pxLink->m_uPauseRangeActorGuid != kuNoGuid &&
				GetDistanceToActor(pxLink->m_uPauseRangeActorGuid) < pxLink->m_fPauseRangeFromActor)
				SetGamesceneFlag(kuPausedOnLink, true);
			break;
		default:
			break;
		}
	}
	if (!CanUpdateMovement())
		SetGamesceneFlag(kuPausedOnLink, true);
}

// The ray starts 1 m above the owner so that ground slightly above its feet is still found, and it
// reaches 9 m below them.
void Quor_Behaviour_Gamescene::FollowGround()
{
	Kelvo_Vector_3 xPosition;
	GetOwnerPosition(xPosition);
	Kelvo_LOS_InputData xRay;
	xRay.Initialise(xPosition - kxDown * kfGroundRayLift, kxDown, kuNoGuid, kfGroundRayLength, false,
					Kelvo_LOS_InputData::kuDefaultPolyFlagsToIgnore);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEnvironment(&xRay);
	// The lift is taken off again: a hit at 1.25 m means ground 0.25 m below, so the owner goes
	// down 0.24 m and stays 0.01 m clear. A hit at 1 m raises it by 0.01 m.
	if (pxHit && pxHit->m_bHitEnvironment)
		xPosition.y += pxHit->m_fDistanceToIntersection - kfGroundRayLift - kfGroundClearance;
	else if (m_fLastYPosition != kfNoLastYPosition)
		xPosition.y = m_fLastYPosition;
	SetOwnerPosition(xPosition, true);
}

// The position goes first, so the framework's collision test uses the orientation the owner had
// before the node's is applied.
void Quor_Behaviour_Gamescene::TeleportToNode(const Kelvo_ServerNode_GamesceneNode& rxNode)
{
	SetOwnerPosition(rxNode.m_xPosition, true);
	SetOwnerOrientation(NodeOrientationMatrix(rxNode.m_xOrientation), QUOR_ORIENTATION_MODE_USE_FULL_ORIENTATION);
}

// Every try is offset from the position read before the loop, so tries do not add up. The first
// spot accepted wins; false tells the caller to try again later.
bool Quor_Behaviour_Gamescene::TeleportToValidDynamicsPosition()
{
	Kelvo_Vector_3 xPosition;
	GetOwnerPosition(xPosition);
	for (u32 i = 0; i < kuTeleportTriesPerCall; ++i)
		if (SetOwnerPosition(xPosition + s_axTeleportDisplacements[i % kuNumTeleportDisplacements], true))
			return true;
	return false;
}

// Paired with ResetOwnerPhysicsAfterGamescene, which makes the body an ordinary actor again.
// Either call does nothing for an owner without a physics body.
void Quor_Behaviour_Gamescene::SetOwnerPhysicsForGamescene()
{
	if (m_pxOwnerPhyObj && m_pxOwnerPhyObj->m_pxDynamicObject)
		m_pxOwnerPhyObj->m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
}

void Quor_Behaviour_Gamescene::ResetOwnerPhysicsAfterGamescene()
{
	if (m_pxOwnerPhyObj && m_pxOwnerPhyObj->m_pxDynamicObject)
		m_pxOwnerPhyObj->m_pxDynamicObject->ChangeType(KELVO_PHYSICS_OBJECT_ACTOR);
}

// Without an owner object the caller's vector is left untouched, so a caller that can meet that
// case must fill it in first. GetOwnerOrientation behaves the same way.
void Quor_Behaviour_Gamescene::GetOwnerPosition(Kelvo_Vector_3& rxPosition) const
{
	if (m_pxOwnerPhyObj)
		rxPosition = m_pxOwnerPhyObj->GetPosition();
}

void Quor_Behaviour_Gamescene::GetOwnerOrientation(Kelvo_Matrix_3x3& rxOrientation) const
{
	if (m_pxOwnerPhyObj)
		rxOrientation = m_pxOwnerPhyObj->GetOrientation();
}

// The mode is ignored here and is there for overrides that treat the strengths differently.
void Quor_Behaviour_Gamescene::SetOwnerOrientation(const Kelvo_Matrix_3x3& rxOrientation, QUOR_ORIENTATION_MODES)
{
	if (m_pxOwnerPhyObj)
		m_pxOwnerPhyObj->SetOrientation(rxOrientation);
}

// With the test, the owner's collision box, turned as the owner is, is swept from where it stands to
// the new spot, passing through the owner's own body; the owner moves only when the sweep gets there.
bool Quor_Behaviour_Gamescene::SetOwnerPosition(const Kelvo_Vector_3& rxPosition, bool bTest)
{
	if (!m_pxOwnerPhyObj)
		return false;
	const Kelvo_Vector_3 xFrom = m_pxOwnerPhyObj->GetPosition();
	// Moves under 1 mm are made directly, because the sweep's own tolerance below could not tell
	// them from no move.
	if (!bTest || (rxPosition - xFrom).MagnitudeSquared() < kfTinyMoveSq)
	{
		m_pxOwnerPhyObj->SetPosition(rxPosition);
		return true;
	}
	const Kelvo_Physics_Object* pxBody = m_pxOwnerPhyObj->m_pxDynamicObject;
	if (!pxBody)
		return true;
	const Kelvo_Bounding_Box& rxBounds = pxBody->GetBoundingBox();
	const Kelvo_Matrix_3x3& rxOrientation = m_pxOwnerPhyObj->GetOrientation();
	const Kelvo_AMatrix3x3 xAxes(Kelvo_AVector3(rxOrientation.GetColumn1()), Kelvo_AVector3(rxOrientation.GetColumn2()),
								 Kelvo_AVector3(rxOrientation.GetColumn3()));
	// The bounds need not be centred on the body's origin, so the box gets its own centre: from
	// -0.2 to 0.6 gives a centre of 0.2 and a half size of 0.4.
	const Kelvo_Vector_3 xCentre((rxBounds.MinX + rxBounds.MaxX) * 0.5f, (rxBounds.MinY + rxBounds.MaxY) * 0.5f,
								 (rxBounds.MinZ + rxBounds.MaxZ) * 0.5f);
	const Kelvo_Vector_3 xHalf((rxBounds.MaxX - rxBounds.MinX) * 0.5f, (rxBounds.MaxY - rxBounds.MinY) * 0.5f,
							   (rxBounds.MaxZ - rxBounds.MinZ) * 0.5f);
	// The centre is turned with the owner as well as the axes; otherwise an off-centre box would
	// be swept beside the body.
	const Kelvo_OBB xBox(Kelvo_AVector3(xHalf), Kelvo_AVector3(xCentre * rxOrientation), xAxes);
	Kelvo_Physics_MovementQuery xQuery(Kelvo_AVector3(xFrom), Kelvo_AVector3(rxPosition - xFrom), xBox,
									   Kelvo_Physics_MovementQuery::KELVO_PMQCP_OBB, pxBody->GetFlagsOfPolysToIgnore(), true,
									   true, true, true, true, true, 0xFFFFFFFFu, 0xFFFFFFFFu);
	xQuery.SetHandleToIgnore(pxBody->m_iRigidBodyHandle);
	const Kelvo_Physics_MovementQuery_Results xResults(xQuery);
	// All or nothing: a sweep that stops 1 mm or more short leaves the owner where it was, not at
	// the point of contact.
	if ((xResults.GetEndPosition().ToVector3() - rxPosition).MagnitudeSquared() >= kfTinyMoveSq)
		return false;
	m_pxOwnerPhyObj->SetPosition(rxPosition);
	return true;
}

// The client twin is found under the same GUID as the server object.
void Quor_Behaviour_Gamescene::GetOwnerAnimationVelocity(Kelvo_Vector_3& rxVelocity) const
{
	GetAnimationVelocity(Kelvo_ClientEntity_PhysicalObject::FindEntity(GetOwnerGuid()), rxVelocity);
}

void Quor_Behaviour_Gamescene::GetAnimationVelocity(const Kelvo_ClientEntity_PhysicalObject* pxTwin,
													Kelvo_Vector_3& rxVelocity)
{
	rxVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Animation* pxModel = pxTwin ? pxTwin->m_xShapeInstance.m_pxAnimation : nullptr;
	if (!pxModel)
		return;
	// The root pass writes the group's velocity; it runs once a frame however many ask.
	pxModel->UpdateBoundingBox(pxTwin->GetCurrentPosition(), pxTwin->GetCurrentOrientation());
	// When the group reports no velocity, whatever the call left in the result is replaced by
	// zero.
	if (!pxModel->m_xRootControllerGroup.GetVelocity(rxVelocity))
		rxVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
}

// A straight-line distance that includes height, between the two objects' positions.
f32 Quor_Behaviour_Gamescene::GetDistanceToActor(u32 uActorGuid) const
{
	const Kelvo_ServerEntity_PhysicalObject* pxActor = Kelvo_ServerEntity_PhysicalObject::FindEntity(uActorGuid);
	if (!pxActor || !m_pxOwnerPhyObj)
		return kfFarAway;
	return (pxActor->GetPosition() - m_pxOwnerPhyObj->GetPosition()).Magnitude();
}
