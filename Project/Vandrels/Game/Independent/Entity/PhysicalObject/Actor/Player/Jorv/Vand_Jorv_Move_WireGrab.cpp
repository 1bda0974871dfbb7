/*
 * Lets him catch a wire by the hand, hang from it, slide along it, stop, turn round and drop off.
 * The shared ShouldStart picks a wire from the hand marker's place and leaves the nearest point,
 * the direction of travel and the pending attractor in the move; Start, the mount's placement and
 * GetVelocity work from these, so a start must follow a successful test. The stick's push measured
 * against his level facing then decides between sliding and turning. Start asks for the wire grab
 * state, and both Abort and Finish dismiss it. The drop is a plain move that looks for no wire.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_WireGrab.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

// The sort callback gets only the two entries, so ShouldStart puts the hand's position here just
// before it asks for the best wire.
Kelvo_Vector_3 g_xWireGrabPosForSortCallback(0.0f, 0.0f, 0.0f);

namespace
{
// A push counts as forward or backward beyond this share along his facing.
constexpr f32 kfPushAlong = 0.5f;
// The least speed, hand distance and approach (m/s, m, m^2/s) for a catch.
constexpr f32 kfLeastCatchSpeed = 0.01f;
constexpr f32 kfLeastHandDistance = 0.1f;
constexpr f32 kfLeastApproach = 0.01f;
// Below this push the jump button drops him off instead of jumping away.
constexpr f32 kfDropPush = 0.1f;

f32 Sign(f32 f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }

f32 Clamp01(f32 f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
} // namespace

// Wires that hold the hand with no allowance go ahead of those that do not, and among them the one
// with the smaller figure from GetRelativePosition. Two wires that both miss the hand count as
// equal. The arguments are pointers to the list's entries, hence the double pointer.
int Vand_Jorv_Move_WireGrab::WireGrabSortCallback(const void* pvA, const void* pvB)
{
	const Kelvo_Attractor_Compiled* pxA = *static_cast<const Kelvo_Attractor_Compiled* const*>(pvA);
	const Kelvo_Attractor_Compiled* pxB = *static_cast<const Kelvo_Attractor_Compiled* const*>(pvB);
	const Kelvo_Vector_3& G = g_xWireGrabPosForSortCallback;
	const bool bA = pxA->Contains(G, 0.0f, 0.0f);
	const bool bB = pxB->Contains(G, 0.0f, 0.0f);
	if (bA != bB)
		return bA ? -1 : 1;
	if (!bA)
		return 0;
	f32 fA = 0.0f, fB = 0.0f;
	pxA->GetRelativePosition(G, 0.0f, nullptr, nullptr, &fA, nullptr, false);
	pxB->GetRelativePosition(G, 0.0f, nullptr, nullptr, &fB, nullptr, false);
	return fA < fB ? -1 : (fA > fB ? 1 : 0);
}

Vand_Jorv_Move_WireGrab::Vand_Jorv_Move_WireGrab(Vand_Movement_System* pxParent, u32 uID, u32 uAnimEntry, bool bCorrectToLine)
	: Vand_Move_Attractor(pxParent, uID)
{
	m_uAnimID = uAnimEntry;
	m_uOffsetMarkerID = kuGrabMarker;
	SetAttractorMoveFlag(kuCorrectToAttractorLine, bCorrectToLine);
	SetAttractorMoveFlag(kuLockCameraBehindPlayer, true);
}

Vand_ClientEntity_Jorv* Vand_Jorv_Move_WireGrab::GetJorv() const { return dynamic_cast<Vand_ClientEntity_Jorv*>(GetOwner()); }

// Column 1 gives the side axis and any other number the facing. The height is dropped without
// scaling back to length 1, so a tilted body gives a shorter axis and smaller pushes in the tests
// that use it.
Kelvo_Vector_3 Vand_Jorv_Move_WireGrab::GetLevelAxis(u32 uColumn) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 a = uColumn == 1 ? GetSideAxis(pxOwner) : GetFacing(pxOwner);
	a.y = 0.0f;
	return a;
}

Kelvo_Vector_3 Vand_Jorv_Move_WireGrab::GetControlDirection() const
{
	Kelvo_Vector_3 D(0.0f, 0.0f, 0.0f);
	if (const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
		pxPlayer->GetInputMovement(&D, nullptr, nullptr);
	return D;
}

bool Vand_Jorv_Move_WireGrab::CurrentMoveDone() const
{
	// Having no current move counts as done. The parent system is used unchecked, so callers must
	// have tested it.
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	return !pxCurrent || pxCurrent->HasFinished();
}

bool Vand_Jorv_Move_WireGrab::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if ((Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuJorvmanPermitted) == 0)
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!Vand_Move::ShouldStart(pxMsg) || !pxOwner || !m_pxParentSystem)
		return false;
	Kelvo_Vector_3 G;
	if (!GetOwnerMarker(kuGrabMarker, G, true))
		return false;
	g_xWireGrabPosForSortCallback = G;
	const Kelvo_Attractor_Compiled* pxWire = m_pxParentSystem->GetBestCachedAttractor(kuWireAttractorType, nullptr, WireGrabSortCallback);
	// The sort may still hand back a wire that misses the hand, so it is tested again, this time
	// with the allowance at the ends.
	if (!pxWire || !pxWire->Contains(G, kfEndAllowance, 0.0f))
		return false;
	pxWire->GetRelativePosition(G, 0.0f, nullptr, &m_xAttractorPos, nullptr, nullptr, true);
	Kelvo_Vector_3 A;
	pxWire->GetAxisDirection(A);
	// A wire's axis may point either way along it, so it is turned to agree with his facing: a
	// product of -0.8 flips it, 0.8 leaves it alone.
	m_xAttractorDir = A * Sign(A * GetLevelAxis(3));
	SetPendingAttractor(pxWire->m_uID);
	return true;
}

bool Vand_Jorv_Move_WireGrab::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!GetOwner())
		return false;
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
	{
		pxJorv->RequestJorvman();
		pxJorv->RequestWireGrab(MoveDisplaysSparks());
	}
	return Vand_Move_Attractor::Start(pxMsg);
}

bool Vand_Jorv_Move_WireGrab::GetAlongWireOrientation(Kelvo_Matrix_3x3& rxOrient) const
{
	const Kelvo_Attractor_Compiled* pxWire = GetAttractor();
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxWire || !pxOwner)
		return false;
	Kelvo_Vector_3 A;
	pxWire->GetAxisDirection(A);
	Kelvo_Vector_3 xAlong = A * Sign(A * GetFacing(pxOwner));
	// Levelled so that he hangs upright on a sloping wire; GetVelocity keeps the slope and still
	// follows the line.
	xAlong.y = 0.0f;
	Kelvo_Maths::OrientationFromDirection(rxOrient, xAlong);
	return true;
}

bool Vand_Jorv_Move_WireGrab::StartFacingAlongWire(const Vand_Msg_Move_Start* pxMsg)
{
	// The class is named to call this Start and no override: Idle, Forward and Stop call this
	// method from their own Start, and a virtual call would come straight back here.
	if (!Vand_Jorv_Move_WireGrab::Start(pxMsg))
		return false;
	Kelvo_Matrix_3x3 O;
	if (!GetAlongWireOrientation(O))
		return false;
	// The target place is where he already is, so only the facing changes.
	SetTargetPosAndOri(GetOwner()->GetCurrentPosition(), O);
	return true;
}

Vand_Move* Vand_Jorv_Move_WireGrab::Update()
{
	Vand_Move* pxNext = Vand_Move::Update();
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
		pxJorv->RequestJorvman();
	return pxNext;
}

void Vand_Jorv_Move_WireGrab::Abort()
{
	Vand_Move_Attractor::Abort();
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
		pxJorv->DismissWireGrab();
}

void Vand_Jorv_Move_WireGrab::Finish()
{
	Vand_Move_Attractor::Finish();
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
		pxJorv->DismissWireGrab();
}

void Vand_Jorv_Move_WireGrab::GetVelocity(Kelvo_Vector_3& v) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	// Without an animation, or when its root gives no velocity, this zero stays and only the
	// attractor's correction can move him.
	v = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	if (Kelvo_Animation* pxAnim = GetOwnerAnimation())
	{
		pxAnim->UpdateBoundingBox(pxOwner->GetCurrentPosition(), pxOwner->GetCurrentOrientation());
		Kelvo_Vector_3 xLocal;
		if (pxAnim->m_xRootControllerGroup.GetVelocity(xLocal))
			v = xLocal;
	}
	// The animation's own motion runs along the wire, the way he faces on it.
	Kelvo_Matrix_3x3 xAlong;
	Kelvo_Maths::OrientationFromDirection(xAlong, m_xAttractorDir);
	v = v * xAlong;
	ApplyAttractorVelocityCorrection(v);
}

bool Vand_Jorv_Move_WireGrab::HasFinished() const
{
	Kelvo_Vector_3 G;
	if (!GetOwner() || !GetOwnerMarker(kuGrabMarker, G, true))
		return true;
	const Kelvo_Attractor_Compiled* pxWire = GetAttractor();
	// The same allowance as in ShouldStart, so a wire caught just past its end is not let go at
	// once.
	if (!pxWire || !pxWire->Contains(G, kfEndAllowance, 0.0f))
		return true;
	return Vand_Move_Attractor::HasFinished();
}

Vand_Jorv_Move_WireGrab_Mount::Vand_Jorv_Move_WireGrab_Mount(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WireGrab(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Mount"), kuAnimEntry, false)
{
	SetMoveFlag(kuIgnoreGravity | kuUseAnimDuration, true);
	// The catch is placed by GetPosition and GetOrient, not driven by a velocity.
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_Jorv_Move_WireGrab_Mount::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Jorv_Move_WireGrab::ShouldStart(pxMsg))
		return false;
	const Kelvo_Physics_Object* pxBody = GetOwner()->m_pxDynamicObject;
	if (!pxBody)
		return false;
	Kelvo_Vector_3 xVelocity, xSpin;
	pxBody->GetVelocities(xVelocity, xSpin);
	if (xVelocity.Magnitude() < kfLeastCatchSpeed)
		return false;
	Kelvo_Vector_3 G;
	// The result needs no check: the base test has just found the same marker.
	GetOwnerMarker(kuGrabMarker, G, true);
	const Kelvo_Vector_3 d = m_xAttractorPos - G;
	// The product is positive only while he moves towards the wire. With the hand 0.1 m away he
	// must close at more than 0.1 m/s (0.1 * 0.1 = 0.01); moving parallel to the wire gives 0 and
	// no catch.
	return d.Magnitude() >= kfLeastHandDistance && d * xVelocity > kfLeastApproach;
}

bool Vand_Jorv_Move_WireGrab_Mount::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Jorv_Move_WireGrab::Start(pxMsg))
		return false;
	Kelvo_Matrix_3x3 O;
	if (!GetAlongWireOrientation(O))
		return false;
	// Where he must hang for the hand to be on the wire, facing along it.
	Kelvo_Vector_3 L(0.0f, 0.0f, 0.0f);
	GetOwnerMarker(kuGrabMarker, L, false);
	// L is the hand in his own frame and L * O the same offset in the world. With O unturned, L =
	// (0, 2, 0) and a wire point of (5, 10, 3), he is placed at (5, 8, 3), which puts the hand on
	// the wire.
	SetTargetPosAndOri(m_xAttractorPos - L * O, O);
	m_fCheckNextMovesTimer = 0.0f;
	// Update sets this flag again after kfCheckNextMovesAfter, so it and the timer are reset for
	// every catch.
	SetMoveFlag(kuAlwaysCheckNextMoves, false);
	return true;
}

Vand_Move* Vand_Jorv_Move_WireGrab_Mount::Update()
{
	m_fCheckNextMovesTimer += Kelvo_Timers::s_fGameTime;
	if (m_fCheckNextMovesTimer >= kfCheckNextMovesAfter)
		SetMoveFlag(kuAlwaysCheckNextMoves, true);
	return Vand_Jorv_Move_WireGrab::Update();
}

void Vand_Jorv_Move_WireGrab_Mount::GetVelocity(Kelvo_Vector_3& v) const { Vand_Move_Attractor::GetVelocity(v); }

void Vand_Jorv_Move_WireGrab_Mount::GetPosition(Kelvo_Vector_3& p) const
{
	p = m_xInitialPosition;
	const Kelvo_AnimationController_Animation* pxController = GetOwner() ? GetController() : nullptr;
	// He reaches the target when the animation's parametric time is 1 / kfPlaceShare; the clamp
	// holds him there for the rest. GetOrient uses the same fraction, so place and facing arrive
	// together.
	if (pxController)
		p = m_xInitialPosition + (m_xTargetPosition - m_xInitialPosition) * Clamp01(kfPlaceShare * pxController->m_fParametricTimer);
}

void Vand_Jorv_Move_WireGrab_Mount::GetOrient(Kelvo_Matrix_3x3& m) const
{
	const Kelvo_AnimationController_Animation* pxController = GetOwner() ? GetController() : nullptr;
	if (!pxController)
	{
		m_xInitialOrient.ToMatrix(m);
		return;
	}
	Kelvo_Quat q;
	q.Slerp(m_xInitialOrient, m_xTargetOrient, Clamp01(kfPlaceShare * pxController->m_fParametricTimer));
	q.ToMatrix(m);
}

bool Vand_Jorv_Move_WireGrab_Mount::HasFinished() const
{
	// A jump request can end the catch only once Update has opened the check for next moves.
	if (HasMoveFlag(kuAlwaysCheckNextMoves))
	{
		const Vand_ClientEntity_Actor* pxOwner = GetOwner();
		if (!pxOwner || pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested))
			return true;
	}
	return Vand_Jorv_Move_WireGrab::HasFinished();
}

Vand_Jorv_Move_WireGrab_Idle::Vand_Jorv_Move_WireGrab_Idle(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WireGrab(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Idle"), kuAnimEntry, false)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuAnimatedTween | kuLoopAnim, true);
}

bool Vand_Jorv_Move_WireGrab_Idle::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// The base test goes first because it makes sure of the parent system that CurrentMoveDone
	// uses.
	return Vand_Jorv_Move_WireGrab::ShouldStart(pxMsg) && CurrentMoveDone();
}

bool Vand_Jorv_Move_WireGrab_Idle::Start(const Vand_Msg_Move_Start* pxMsg) { return StartFacingAlongWire(pxMsg); }

bool Vand_Jorv_Move_WireGrab_Idle::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested))
		return true;
	return Vand_Jorv_Move_WireGrab::HasFinished();
}

u32 Vand_Jorv_Move_WireGrab_Idle::GetFidgetAnim() const
{
	// The mask leaves 0 to 3, so four entries in a row, from kuFirstFidgetEntry on, can come up.
	return kuFirstFidgetEntry + (Kelvo_Random::s_xSharedGenerator.Next() & 3);
}

Vand_Jorv_Move_WireGrab_Forward::Vand_Jorv_Move_WireGrab_Forward(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WireGrab(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Forward"), kuAnimEntry, true)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuAnimatedTween | kuLoopAnim, true);
}

Vand_Jorv_Move_WireGrab_Forward::~Vand_Jorv_Move_WireGrab_Forward() { Kelvo_Sound_Event_System::Stop(m_iMoveForwardSoundHandle); }

bool Vand_Jorv_Move_WireGrab_Forward::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// With a push and a level facing both of length 1, he must push within 60 degrees of his
	// facing, as cos 60 is 0.5 and does not pass. An owner that is not a player gives a zero push
	// and never slides.
	return Vand_Jorv_Move_WireGrab::ShouldStart(pxMsg) && GetControlDirection() * GetLevelAxis(3) > kfPushAlong;
}

bool Vand_Jorv_Move_WireGrab_Forward::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!StartFacingAlongWire(pxMsg))
		return false;
	// A sound that cannot be found does not stop the slide from starting.
	if (const Kelvo_Sound_Event* pxSlide = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(kuSlideSound, false))
	{
		const Kelvo_Vector_3 xAt = GetOwner()->GetCurrentPosition();
		Kelvo_Sound_Event_System::PlayEvent(pxSlide, &m_iMoveForwardSoundHandle, &xAt, 1.0f);
	}
	return true;
}

Vand_Move* Vand_Jorv_Move_WireGrab_Forward::Update()
{
	Vand_Move* pxNext = Vand_Jorv_Move_WireGrab::Update();
	if (m_iMoveForwardSoundHandle != -1 && GetOwner())
		Kelvo_Sound_Event_System::UpdatePosition(m_iMoveForwardSoundHandle, GetOwner()->GetCurrentPosition());
	return pxNext;
}

bool Vand_Jorv_Move_WireGrab_Forward::HasFinished() const
{
	// The exact opposite of the push test in ShouldStart, so one push cannot both start and end
	// the slide.
	if (!GetOwner() || GetControlDirection() * GetLevelAxis(3) <= kfPushAlong)
		return true;
	return Vand_Jorv_Move_WireGrab::HasFinished();
}

void Vand_Jorv_Move_WireGrab_Forward::Abort()
{
	Vand_Jorv_Move_WireGrab::Abort();
	Kelvo_Sound_Event_System::Stop(m_iMoveForwardSoundHandle);
}

void Vand_Jorv_Move_WireGrab_Forward::Finish()
{
	// The slide sound is stopped on both ways out, here and in Abort, and also in the destructor.
	Vand_Jorv_Move_WireGrab::Finish();
	Kelvo_Sound_Event_System::Stop(m_iMoveForwardSoundHandle);
}

Vand_Jorv_Move_WireGrab_Stop::Vand_Jorv_Move_WireGrab_Stop(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WireGrab(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Stop"), kuAnimEntry, true)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuAnimatedTween, true);
}

bool Vand_Jorv_Move_WireGrab_Stop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// The parent system is tested here because CurrentMoveDone runs before the base test would
	// check it.
	return m_pxParentSystem && CurrentMoveDone() && Vand_Jorv_Move_WireGrab::ShouldStart(pxMsg);
}

bool Vand_Jorv_Move_WireGrab_Stop::Start(const Vand_Msg_Move_Start* pxMsg) { return StartFacingAlongWire(pxMsg); }

Vand_Jorv_Move_WireGrab_Turn_Left::Vand_Jorv_Move_WireGrab_Turn_Left(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WireGrab(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Turn_Left"), kuAnimEntry, true)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_Jorv_Move_WireGrab_Turn_Left::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Jorv_Move_WireGrab::ShouldStart(pxMsg))
		return false;
	const Kelvo_Vector_3 D = GetControlDirection();
	// The push must go back by more than 0.5 and not towards the side axis. Straight back gives 0
	// on that axis, which passes here and in the right turn alike.
	return D * GetLevelAxis(3) < -kfPushAlong && -GetLevelAxis(1) * D >= 0.0f;
}

Vand_Jorv_Move_WireGrab_Turn_Right::Vand_Jorv_Move_WireGrab_Turn_Right(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WireGrab(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Turn_Right"), kuAnimEntry, true)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_Jorv_Move_WireGrab_Turn_Right::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Jorv_Move_WireGrab::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	// Unlike the left turn, this also asks for a player whose stick is out by at least 0.01.
	if (!pxPlayer || pxPlayer->m_xMovementStickDirection.Magnitude() < 0.01f)
		return false;
	const Kelvo_Vector_3 D = GetControlDirection();
	return D * GetLevelAxis(3) < -kfPushAlong && GetLevelAxis(1) * D >= 0.0f;
}

Vand_Jorv_Move_WireGrab_ExitDrop::Vand_Jorv_Move_WireGrab_ExitDrop(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_ExitDrop"))
{
	SetMoveFlag(kuIgnoreGravity, true);
}

bool Vand_Jorv_Move_WireGrab_ExitDrop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!Vand_Move::ShouldStart(pxMsg) || !pxOwner || !pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested))
		return false;
	f32 fSpeed = 0.0f;
	if (const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
		pxPlayer->GetInputMovement(nullptr, nullptr, &fSpeed);
	// The speed stays 0 for an owner that is not a player, so a jump request then always counts as
	// a drop.
	return fSpeed < kfDropPush;
}
