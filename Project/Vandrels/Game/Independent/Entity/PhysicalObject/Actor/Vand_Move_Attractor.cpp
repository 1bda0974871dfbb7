/*
 * Ties an actor's movement to a level attractor that is known only by ID, so each use looks it up
 * afresh and copes with null. Start takes the ID from a start message or, without one, from the
 * pending ID that a subclass set beforehand. From then on the position, velocity and orientation
 * getters run the base result and bend it towards the attractor, as far as the flags in
 * m_uAttractorMoveFlags ask. The flags must be set before Start, which reads the camera one.
 * Finish and Abort both release the player's camera.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

namespace
{
const Kelvo_Attractor_Compiled* FindAttractor(u32 uID)
{
	// Null without a system instance, so callers handle a missing system just like a missing
	// attractor.
	const Kelvo_Attractor_System* pxSystem = Kelvo_Attractor_System::s_pxInstance;
	return pxSystem ? pxSystem->FindCompiledAttractor(uID) : nullptr;
}
} // namespace

Vand_Move_Attractor::Vand_Move_Attractor(Vand_Movement_System* pxParent, u32 uID) : Vand_Move(pxParent, uID)
{
	m_uAnimID = 0;
}

// Must stay the size of the record that SendStartMsg sends and Start casts to.
u32 Vand_Move_Attractor::GetStartMsgSize() const { return sizeof(Vand_Msg_Move_Attractor_Start); }

const Kelvo_Attractor_Compiled* Vand_Move_Attractor::GetPendingAttractor() const { return FindAttractor(m_uPendingAttractorID); }

const Kelvo_Attractor_Compiled* Vand_Move_Attractor::GetAttractor() const { return FindAttractor(m_uAttractorID); }

Vand_ClientEntity_Player* Vand_Move_Attractor::GetOwnerPlayer() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	return pxOwner ? Vand_ClientEntity_Player::FindPlayer(pxOwner->GetGuid()) : nullptr;
}

// The attractor must be upright for the answer to mean anything: nodes at Y -4 and 0 give node 1,
// the one at 0.
u32 Vand_Move_Attractor::GetBottomNode(const Kelvo_Attractor_Compiled& rxAttractor)
{
	return rxAttractor.m_axNodes[0].m_xPosition.y > rxAttractor.m_axNodes[1].m_xPosition.y ? 0u : 1u;
}

f32 Vand_Move_Attractor::GetAnimLoopRise() const
{
	Kelvo_Vector_3 xEnd(0.0f, 0.0f, 0.0f);
	// Starting from the origin with an identity orientation makes the end position equal to the
	// displacement itself. As Y points down, a climbing animation gives a negative rise.
	m_pxParentSystem->GetAnimEndPosition(xEnd, m_uAnimID, Kelvo_Vector_3(0.0f, 0.0f, 0.0f),
										 Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
	return xEnd.y;
}

void Vand_Move_Attractor::AdvanceOnLoopWrap(f32 fRise)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Kelvo_AnimationController_Animation* c = pxOwner ? pxOwner->GetCurrentAnimationController() : nullptr;
	if (!c || !(c->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING))
		return;
	// Played time normally grows, so a fall from 0.95 to 0.03 means the loop began again; a
	// reversed animation wraps when it jumps up, as from 0.02 to 0.97.
	const bool bWrapped = (c->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED) ? c->m_fOldAnimPlayed < c->m_fAnimPlayed
																			   : c->m_fOldAnimPlayed > c->m_fAnimPlayed;
	if (!bWrapped)
		return;
	// Without this step the root motion, measured from the reference position, would jump back by
	// one loop's rise at each wrap.
	m_xInitialPosition.y += fRise;
	m_xTargetPosition = m_xInitialPosition;
}

Vand_Move_Attractor::STICK Vand_Move_Attractor::GetStick() const
{
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxPlayer)
		return STICK_NONE;
	Kelvo_Vector_2 s(0.0f, 0.0f);
	f32 c = 0.0f;
	pxPlayer->GetInputMovement(nullptr, &s, &c);
	if (c < 0.9f)
		return STICK_NONE;
	const f32 fAbsX = s.x < 0.0f ? -s.x : s.x;
	const f32 fAbsY = s.y < 0.0f ? -s.y : s.y;
	// The comparisons are strict, so a stick at (0.3, 0.95) is up, while (0.7, 0.7) passes none of
	// the four tests and ends as none.
	if (s.y > fAbsX)
		return STICK_UP;
	if (-s.y > fAbsX)
		return STICK_DOWN;
	if (-s.x > fAbsY)
		return STICK_LEFT;
	if (s.x > fAbsY)
		return STICK_RIGHT;
	return STICK_NONE;
}

bool Vand_Move_Attractor::GetActorMarker(const Vand_ClientEntity_Actor* pxActor, u32 uMarkerHash, Kelvo_Vector_3& rxPosition,
										 bool bWorldSpace)
{
	const Kelvo_Animation* pxAnim = pxActor ? pxActor->GetModelAnimation() : nullptr;
	return pxAnim && pxAnim->GetMarkerLocationFromHash(uMarkerHash, &rxPosition, nullptr, bWorldSpace);
}

// Unlike GetActorMarker, this and GetSideAxis need an actor that is not null.
Kelvo_Vector_3 Vand_Move_Attractor::GetFacing(const Vand_ClientEntity_Actor* pxActor)
{
	return pxActor->GetCurrentOrientation().GetColumn3();
}

Kelvo_Vector_3 Vand_Move_Attractor::GetSideAxis(const Vand_ClientEntity_Actor* pxActor)
{
	return pxActor->GetCurrentOrientation().GetColumn1();
}

// Const because it changes the player's flags and not the move's own state.
void Vand_Move_Attractor::SetPlayerCameraLock(bool bLock) const
{
	Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxPlayer)
		return;
	if (bLock)
		pxPlayer->m_uPlayerFlags |= Vand_ClientEntity_Player::kuLockCameraBehind;
	else
		pxPlayer->m_uPlayerFlags &= ~Vand_ClientEntity_Player::kuLockCameraBehind;
}

// The base start goes first: if it refuses, the camera lock, the current attractor and the pending
// one all stay as they were.
bool Vand_Move_Attractor::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::Start(pxMsg))
		return false;
	// Called with either value, so a move without the flag also clears a lock that was still on.
	SetPlayerCameraLock(HasAttractorMoveFlag(kuLockCameraBehindPlayer));
	if (pxMsg)
	{
		// The movement system hands over a start only when the payload holds this move's record.
		const auto* pxStart = static_cast<const Vand_Msg_Move_Attractor_Start*>(pxMsg);
		m_uAttractorHandlerHash = pxStart->m_uAttractorHandlerHash;
		m_uAttractorID = pxStart->m_uAttractorID;
	}
	else
		m_uAttractorID = m_uPendingAttractorID;
	// The pending ID is used up even when a message supplied the attractor, so a later start
	// cannot pick up a stale one.
	m_uPendingAttractorID = kuNoAttractorID;
	return true;
}

void Vand_Move_Attractor::SendStartMsg()
{
	Vand_Msg_Move_Attractor_Start xStart;
	FillStartRecord(xStart);
	xStart.m_uAttractorHandlerHash = m_uAttractorHandlerHash;
	xStart.m_uAttractorID = m_uAttractorID;
	SendFromOwner(MSG_MOVE_START, GetOwnerGuid(), &xStart, sizeof(xStart), true);
}

void Vand_Move_Attractor::Finish()
{
	Vand_Move::Finish();
	SetPlayerCameraLock(false);
}

void Vand_Move_Attractor::Abort()
{
	Vand_Move::Abort();
	SetPlayerCameraLock(false);
}

// A missing or disabled attractor ends the move whatever the base says, since there is nothing
// left to hold on to.
bool Vand_Move_Attractor::HasFinished() const
{
	const Kelvo_Attractor_Compiled* pxAttractor = GetAttractor();
	if (!pxAttractor || !pxAttractor->IsEnabled())
		return true;
	return Vand_Move::HasFinished();
}

Kelvo_Vector_3 Vand_Move_Attractor::TurnedMarkerOffset(u32 uMarkerHash, const Kelvo_Matrix_3x3& xOrient) const
{
	Kelvo_Vector_3 xMarker(0.0f, 0.0f, 0.0f);
	const Kelvo_Animation* pxAnim = GetOwnerAnimation();
	// A zero offset makes the callers align the root itself, which is also what marker 0 asks for.
	if (!uMarkerHash || !pxAnim || !pxAnim->GetMarkerLocationFromHash(uMarkerHash, &xMarker, nullptr, false))
		return Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	return xMarker * xOrient;
}

void Vand_Move_Attractor::ApplyAttractorVelocityCorrection(Kelvo_Vector_3& v) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Kelvo_Attractor_Compiled* pxAttractor = GetAttractor();
	if (!HasAttractorMoveFlag(kuCorrectToAttractorLine) || !pxOwner || !pxAttractor)
		return;
	// Measured from the root unless the marker can be found in world space.
	Kelvo_Vector_3 p = pxOwner->GetCurrentPosition();
	const Kelvo_Animation* pxAnim = GetOwnerAnimation();
	Kelvo_Vector_3 xMarker;
	if (m_uOffsetMarkerID && pxAnim && pxAnim->GetMarkerLocationFromHash(m_uOffsetMarkerID, &xMarker, nullptr, true))
		p = xMarker;
	Kelvo_Vector_3 xFromAxis(0.0f, 0.0f, 0.0f);
	pxAttractor->GetRelativePosition(p, 0.0f, nullptr, nullptr, nullptr, &xFromAxis, false);
	// The offset is taken off the velocity, not the position, so the actor drifts onto the line
	// and the pull weakens as the gap closes. A marker 0.2 off along X costs v.x 0.2.
	v -= xFromAxis;
}

void Vand_Move_Attractor::GetVelocity(Kelvo_Vector_3& v) const
{
	Vand_Move::GetVelocity(v);
	ApplyAttractorVelocityCorrection(v);
}

void Vand_Move_Attractor::AlignMarkerWithAttractor(u32 uMarkerHash, const Kelvo_Matrix_3x3& xOrient,
												   const Kelvo_Vector_3& xCurrentPosition, Kelvo_Vector_3& xAlignedPosition) const
{
	const Kelvo_Attractor_Compiled* pxAttractor = GetAttractor();
	if (!pxAttractor || !GetOwner())
		return;
	const Kelvo_Vector_3 o = TurnedMarkerOffset(uMarkerHash, xOrient);
	Kelvo_Vector_3 n;
	// The marker's place, not the root's, is brought to the axis, and the same offset is then
	// taken off again. With o = (0, -1.5, 0) and the root at (2, 0, 3), the marker is at (2, -1.5,
	// 3); if the nearest axis point is (2.2, -1.5, 3), the root goes to (2.2, 0, 3).
	pxAttractor->GetRelativePosition(xCurrentPosition + o, 0.0f, nullptr, &n, nullptr, nullptr, true);
	xAlignedPosition = n - o;
}

void Vand_Move_Attractor::GetPosition(Kelvo_Vector_3& p) const
{
	Vand_Move::GetPosition(p);
	if (!HasAttractorMoveFlag(kuCorrectToAttractorLine))
		return;
	Kelvo_Matrix_3x3 m;
	// The virtual getter is used so that the marker is turned by the very orientation this move
	// will report, including a subclass's.
	GetOrient(m);
	// p is both input and output; this works because AlignMarkerWithAttractor reads the current
	// position before it writes the aligned one.
	AlignMarkerWithAttractor(m_uOffsetMarkerID, m, p, p);
}

void Vand_Move_Attractor::GetOrientOppositeAttractor(Kelvo_Matrix_3x3& m) const
{
	const Kelvo_Attractor_Compiled* pxAttractor = GetAttractor();
	if (!pxAttractor)
		return;
	Kelvo_Vector_3 xNormal;
	pxAttractor->GetNormal(xNormal);
	Kelvo_Maths::OrientationFromDirection(m, -xNormal);
}

void Vand_Move_Attractor::GetOrient(Kelvo_Matrix_3x3& m) const
{
	// The attractor is checked here because GetOrientOppositeAttractor would otherwise leave m
	// unwritten; the base orientation takes over instead.
	if (HasAttractorMoveFlag(kuOrientationOppositeAttractor) && GetAttractor())
		GetOrientOppositeAttractor(m);
	else
		Vand_Move::GetOrient(m);
}

bool Vand_Move_Attractor::StartIgnoringPolys(const Vand_Msg_Move_Start* pxMsg, u16 usPolyFlag)
{
	// The qualified name bypasses virtual dispatch, so a subclass's own Start can call this method
	// without calling itself again.
	if (!Vand_Move_Attractor::Start(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	if (!pxBody)
		return false;
	// Added to the flags already on the body, so polygons it ignored before stay ignored.
	SetOwnerPolysToIgnore(u16(pxBody->GetFlagsOfPolysToIgnore() | usPolyFlag));
	return true;
}
