/*
 * Picks up the grapple point chosen on the owner, turns him to it in a throw and then pulls him
 * there. MayGrapple, StartGrapple and FindGrapplePoint are the shared steps: the gate, the common
 * start and the lookup of the point. The throws only set a facing; the fly sets the point as its
 * target and keeps the nearest distance reached and a stuck timer, which its Update writes and its
 * HasFinished reads. Both of the fly's endings go through EndPull before the base call.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Grapple.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
// Give-up timers of the base move held out of reach: the fly has its own stuck test.
constexpr f32 kfNeverGiveUp = 1.0e30f;
} // namespace

// The cast gives null for a missing owner as well as for another kind of actor, so callers need
// just one test.
Vand_ClientEntity_Jorv* Vand_Jorv_Move_Grapple::GetJorv() const { return dynamic_cast<Vand_ClientEntity_Jorv*>(GetOwner()); }

Vand_Move* Vand_Jorv_Move_Grapple::Update()
{
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
		pxJorv->RequestJorvman();
	return Vand_Move::Update();
}

// An attractor ID of 0 means that no point is chosen. A true result also proves that the owner
// exists and is the right type, which GrappleThrow::ShouldStart relies on.
bool Vand_Jorv_Move_Grapple::MayGrapple(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	if ((Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuGrapplePermitted) == 0)
		return false;
	const Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	return pxJorv && pxJorv->m_uBestGrappleAttractorID != 0 && pxJorv->GetUseGuid() == Vand_ClientEntity_Jorv::NO_GUID;
}

// Stays silent without an owner or a sound request system.
void Vand_Jorv_Move_Grapple::PlayOneShotAtOwner(u32 uHash) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (pxOwner && Kelvo_Sound_Requests::s_pxRequests)
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(uHash, pxOwner->GetCurrentPosition(), 1.0f);
}

bool Vand_Jorv_Move_Grapple::StartGrapple(const Vand_Msg_Move_Start* pxMsg)
{
	Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	if (!pxJorv)
		return false;
	// The costume and the sound come before the base start, so both have already happened if that
	// start refuses.
	pxJorv->RequestJorvman();
	PlayOneShotAtOwner(kuStartSound);
	return Vand_Move::Start(pxMsg);
}

bool Vand_Jorv_Move_Grapple::FindGrapplePoint(Kelvo_Vector_3& rxPoint) const
{
	const Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	const Kelvo_Attractor_System* pxAttractors = Kelvo_Attractor_System::s_pxInstance;
	// The node number indexes m_axNodes below, so anything but 0 or 1 is turned away first.
	if (!pxJorv || !pxAttractors || pxJorv->m_uGrappleAttractorNode > 1)
		return false;
	// Looked up again by ID on every call and not kept as a pointer, so an attractor that no
	// longer exists gives false here.
	const Kelvo_Attractor_Compiled* pxAttractor = pxAttractors->FindCompiledAttractor(pxJorv->m_uBestGrappleAttractorID);
	if (!pxAttractor)
		return false;
	rxPoint = pxAttractor->m_axNodes[pxJorv->m_uGrappleAttractorNode].m_xPosition;
	return true;
}

Vand_Jorv_Move_GrappleThrow::Vand_Jorv_Move_GrappleThrow(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_GrappleThrow(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_GrappleThrow"), kuAnimEntry)
{
}

// Lets the throw from the air share all behaviour and differ just in its ID and animation entry.
Vand_Jorv_Move_GrappleThrow::Vand_Jorv_Move_GrappleThrow(Vand_Movement_System* pxParent, u32 uID, u32 uAnimEntry)
	: Vand_Jorv_Move_Grapple(pxParent, uID)
{
	m_uAnimID = uAnimEntry;
	SetMoveFlag(kuUseAnimDuration, true);
}

// Inside this class kuAnimEntry is its own 184, which hides the 185 of the base throw.
Vand_Jorv_Move_GrappleThrowFall::Vand_Jorv_Move_GrappleThrowFall(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_GrappleThrow(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_GrappleThrowFall"), kuAnimEntry)
{
}

bool Vand_Jorv_Move_GrappleThrow::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// MayGrapple must come first: it proves that GetOwner() is not null before the flag is read.
	return MayGrapple(pxMsg) && GetOwner()->HasActorFlag(Vand_ClientEntity_Actor::kuGrappleRequested);
}

bool Vand_Jorv_Move_GrappleThrow::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!StartGrapple(pxMsg))
		return false;
	// He stays where he stands and turns to face the point across the level; with no point left the
	// throw plays where he stands without turning.
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Kelvo_Vector_3 xPosition = pxOwner->GetCurrentPosition();
	Kelvo_Vector_3 xPoint;
	if (!FindGrapplePoint(xPoint))
		return true;
	Kelvo_Vector_3 xDirection = xPoint - xPosition;
	// Flattened so that he only turns about the vertical; a point high above would otherwise tilt
	// him back.
	xDirection.y = 0.0f;
	Kelvo_Matrix_3x3 xFacing;
	Kelvo_Maths::OrientationFromDirection(xFacing, xDirection);
	SetTargetPosAndOri(xPosition, xFacing);
	return true;
}

Vand_Jorv_Move_GrappleFly::Vand_Jorv_Move_GrappleFly(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_Grapple(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_GrappleFly"))
{
	m_uAnimID = kuAnimEntry;
	// Gravity would bend the straight pull towards the ground.
	SetMoveFlag(kuIgnoreGravity, true);
	m_fMovementSpeed = kfPullSpeed;
}

Vand_Jorv_Move_GrappleFly::~Vand_Jorv_Move_GrappleFly() { Kelvo_Sound_Event_System::Stop(m_iJorvmanGrappleSoundLoopHandle); }

bool Vand_Jorv_Move_GrappleFly::ShouldStart(const Vand_Msg_Move_Start* pxMsg) { return MayGrapple(pxMsg); }

bool Vand_Jorv_Move_GrappleFly::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!StartGrapple(pxMsg))
		return false;
	Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	Kelvo_Vector_3 xPoint;
	// Unlike the throw, the fly cannot go on without a point, as it would have neither a target
	// nor an end for the beam.
	if (!FindGrapplePoint(xPoint))
		return false;
	pxJorv->CreateGrappleBeam(xPoint);
	// He keeps the facing he has now, normally left by the throw; only the position is a new
	// target.
	SetTargetPosAndOri(xPoint, pxJorv->GetCurrentOrientation());
	// Both measures start afresh, or values from an earlier pull could end this one in its first
	// frame.
	m_fStuckTimer = 0.0f;
	const Kelvo_Vector_3 xPosition = pxJorv->GetCurrentPosition();
	m_fLastDistanceToAttractorSquared = (xPoint - xPosition).MagnitudeSquared();
	Kelvo_Sound_Event_System::PlayEvent(Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(kuLoopSound, false),
										&m_iJorvmanGrappleSoundLoopHandle, &xPosition, 1.0f);
	return true;
}

Vand_Move* Vand_Jorv_Move_GrappleFly::Update()
{
	// Written every frame before the base update, so that neither timer can run out during a long
	// pull.
	m_fAbortTimer = kfNeverGiveUp;
	m_fMovementTimer = kfNeverGiveUp;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	if (!pxBody)
	{
		// Without a body the pull cannot go on: gravity, the beam and the loop go back as at any end.
		Abort();
		return nullptr;
	}
	// One faster frame sets the timer back to 0, so the slow frames must follow each other without
	// a break. At 0.03 s a frame the fourth in a row brings it to 0.12, past the limit of 0.1.
	if (pxBody->GetLinImpulse().Magnitude() < kfStuckSpeed)
		m_fStuckTimer += Kelvo_Timers::s_fGameTime;
	else
		m_fStuckTimer = 0.0f;
	const f32 fDistanceSquared = (m_xTargetPosition - pxOwner->GetCurrentPosition()).MagnitudeSquared();
	// There is no tolerance: if the nearest so far is 9 m^2 and this frame gives 9.5, the pull is
	// over. An equal distance does not count as farther. The test follows the speed test, which
	// could otherwise clear the timer again.
	if (fDistanceSquared > m_fLastDistanceToAttractorSquared)
		m_fStuckTimer = kfStuckTime; // pushed away from the point: done this frame
	else
		m_fLastDistanceToAttractorSquared = fDistanceSquared;
	return Vand_Jorv_Move_Grapple::Update();
}

// Arrival is compared in squares, so 0.4 m from the point gives 0.16, below 0.25, and ends the
// pull. A missing owner also ends it.
bool Vand_Jorv_Move_GrappleFly::HasFinished() const
{
	if (m_fStuckTimer >= kfStuckTime)
		return true;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return true;
	return (m_xTargetPosition - pxOwner->GetCurrentPosition()).MagnitudeSquared() < kfArrivalDistanceSquared;
}

// Run before the base Finish or Abort, so the loop and the beam go whichever way the pull ends.
void Vand_Jorv_Move_GrappleFly::EndPull()
{
	Kelvo_Sound_Event_System::Stop(m_iJorvmanGrappleSoundLoopHandle);
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
		pxJorv->DestroyGrappleBeam();
}

void Vand_Jorv_Move_GrappleFly::Finish()
{
	EndPull();
	PlayOneShotAtOwner(kuEndSound);
	Vand_Move::Finish();
}

void Vand_Jorv_Move_GrappleFly::Abort()
{
	EndPull();
	Vand_Move::Abort();
}
