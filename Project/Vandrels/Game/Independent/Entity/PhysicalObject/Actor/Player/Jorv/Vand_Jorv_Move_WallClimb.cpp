/*
 * Lets him get onto a climbable wall, hang, climb and step off, by keeping a marker on his model
 * inside a wall attractor. Each ShouldStart first calls FindWall, which asks the movement system
 * for an attractor that AttractorCanBeUsed_Front accepts and stores it as pending; Start then
 * works with it. The snapped stick step from GetPlayerMovementOffset decides where the marker may
 * go next, for the wall test as for the climb. GetWallCorrection keeps his distance from the wall
 * plane, as a target on entering and as added velocity while climbing.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_WallClimb.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery_Results.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
// The least room a climb step must find, squared (m^2).
constexpr f32 kfLeastStepSquared = 0.01f;
// The marker must face the wall at least this squarely: n . F at most this.
constexpr f32 kfFacingTheWall = -0.5f;
// Metres his position may be from the wall's plane, on either side.
constexpr f32 kfWallReach = 0.5f;

f32 Abs(f32 f) { return f < 0.0f ? -f : f; }
} // namespace

Vand_Jorv_Move_WallClimb::Vand_Jorv_Move_WallClimb(Vand_Movement_System* pxParent, u32 uID, u32 uAnimEntry)
	: Vand_Move_Attractor(pxParent, uID)
{
	m_uAnimID = uAnimEntry;
	m_uOffsetMarkerID = kuClimbMarker;
	// The attractor's own line correction and facing are switched off: the entry and the climb
	// place him with GetWallCorrection, and the entry sets its own facing.
	SetAttractorMoveFlag(kuCorrectToAttractorLine | kuOrientationOppositeAttractor, false);
	SetAttractorMoveFlag(kuLockCameraBehindPlayer, true);
}

Vand_ClientEntity_Jorv* Vand_Jorv_Move_WallClimb::GetJorv() const { return dynamic_cast<Vand_ClientEntity_Jorv*>(GetOwner()); }

void Vand_Jorv_Move_WallClimb::RequestCostume() const
{
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
		pxJorv->RequestJorvman();
}

// Without a player this is a centred stick, so a climb sees no push and ends.
Kelvo_Vector_2 Vand_Jorv_Move_WallClimb::GetStickDirection() const
{
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	return pxPlayer ? pxPlayer->m_xMovementStickDirection : Kelvo_Vector_2(0.0f, 0.0f);
}

// Turns the stick into one step along the wall, in world space. Each axis snaps to -1, 0 or 1, so
// how far it is pushed past the dead band does not matter, and a diagonal step is about 1.41 times
// as long as a straight one. On false rxOffset is left unwritten, so callers must test the result
// first.
bool Vand_Jorv_Move_WallClimb::GetPlayerMovementOffset(Kelvo_Vector_3& rxOffset, const Vand_ClientEntity_Player* pxPlayer)
{
	if (!pxPlayer)
		return false;
	const Kelvo_Vector_2& s = pxPlayer->m_xMovementStickDirection;
	const auto Push = [](f32 f) { return Abs(f) <= kfStickDeadBand ? 0.0f : (f > 0.0f ? 1.0f : -1.0f); };
	const f32 x = Push(s.x);
	const f32 y = Push(s.y);
	// After the snapping the sum is 0, 1 or 2, so this refuses just the case with no axis pushed.
	if (x * x + y * y <= 0.01f)
		return false;
	// Up the stick is up the wall, -Y in his own frame.
	rxOffset = Kelvo_Vector_3(x * kfStepLength, -y * kfStepLength, 0.0f) * pxPlayer->GetCurrentOrientation();
	return true;
}

// The filter handed to GetBestCachedAttractor. It is static and has no move to ask, so it takes
// the actor from GetCallbackActor. A wall passes when he faces it, stands near its plane, and has
// the marker inside it now or after one stick step.
bool Vand_Jorv_Move_WallClimb::AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor)
{
	const Vand_ClientEntity_Actor* pxActor = Vand_Movement_System::GetCallbackActor();
	const Kelvo_Animation* pxModel = pxActor ? pxActor->GetModelAnimation() : nullptr;
	Kelvo_Vector_3 M;
	Kelvo_Matrix_3x3 xMarkerOrient;
	if (!pxAttractor || !pxModel || !pxModel->GetMarkerLocationFromHash(kuClimbMarker, &M, &xMarkerOrient, true))
		return false;
	Kelvo_Vector_3 n;
	pxAttractor->GetNormal(n);
	// Both are directions, so facing straight into the wall gives -1. Turned 45 degrees away gives
	// about -0.71 and passes; 70 degrees gives about -0.34 and fails. The limit lies at 60
	// degrees.
	if (n * xMarkerOrient.GetColumn3() > kfFacingTheWall)
		return false;
	if (Abs(n * (pxActor->GetCurrentPosition() - pxAttractor->m_axNodes[0].m_xPosition)) > kfWallReach)
		return false;
	// The marker's present place is tried first; only when it is outside does the step count, so
	// he can climb onto a neighbouring wall from just beyond its edge.
	if (pxAttractor->Contains(M, 0.0f, 0.0f))
		return true;
	Kelvo_Vector_3 O;
	return GetPlayerMovementOffset(O, Vand_ClientEntity_Player::FindPlayer(pxActor->GetGuid())) &&
		   pxAttractor->Contains(M + O, 0.0f, 0.0f);
}

const Kelvo_Attractor_Compiled* Vand_Jorv_Move_WallClimb::FindUsableWall() const
{
	return m_pxParentSystem ? m_pxParentSystem->GetBestCachedAttractor(kuWallAttractorType, AttractorCanBeUsed_Front, nullptr)
							: nullptr;
}

// The first step of every ShouldStart in this family: the upgrade, the base test, then the search.
// On success it has a side effect, the pending attractor, which the entry from below reads
// straight afterwards.
bool Vand_Jorv_Move_WallClimb::FindWall(const Vand_Msg_Move_Start* pxMsg)
{
	if ((Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuJorvmanPermitted) == 0)
		return false;
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	const Kelvo_Attractor_Compiled* pxWall = FindUsableWall();
	if (!pxWall)
		return false;
	SetPendingAttractor(pxWall->m_uID);
	return true;
}

bool Vand_Jorv_Move_WallClimb::GetWallCorrection(const Kelvo_Attractor_Compiled& rxWall, Kelvo_Vector_3& rxCorrection) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Vector_3 xMarker;
	if (!pxOwner || !GetOwnerMarker(kuClimbMarker, xMarker, false))
		return false;
	Kelvo_Vector_3 n;
	rxWall.GetNormal(n);
	const f32 fDistance = n * (pxOwner->GetCurrentPosition() - rxWall.m_axNodes[0].m_xPosition);
	rxCorrection = n * (xMarker.z - fDistance);
	return true;
}

bool Vand_Jorv_Move_WallClimb::IsGroundWithinReach() const
{
	const Kelvo_Animation* pxModel = GetOwnerAnimation();
	if (!pxModel)
		return false;
	f32 fHeight = 0.0f;
	pxModel->GetGroundYPosition(&fHeight, 0.0f);
	// One-sided: a height of 0 or below also counts as within reach.
	return fHeight <= kfGroundReach;
}

bool Vand_Jorv_Move_WallClimb::GetAnimProgress(f32 fScale, f32& rfProgress) const
{
	const Kelvo_AnimationController_Animation* pxController = GetOwner() ? GetController() : nullptr;
	if (!pxController)
		return false;
	const f32 k = fScale * pxController->m_fParametricTimer;
	rfProgress = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
	return true;
}

bool Vand_Jorv_Move_WallClimb::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!GetOwner())
		return false;
	// Asked for before the base start, so the request stands even if that start refuses.
	RequestCostume();
	if (!Vand_Move_Attractor::Start(pxMsg))
		return false;
	// Bits are first cleared, then set, so a bit in both masks ends up set. Flags 0110 with 0010
	// cleared and 1000 set give 1100. The operators widen to int, hence the cast back to u16.
	if (const Kelvo_Physics_Object* pxBody = GetOwner()->m_pxDynamicObject)
		SetOwnerPolysToIgnore(u16((pxBody->GetFlagsOfPolysToIgnore() & ~kusPolyFlagCleared) | kusPolyFlagSet));
	return true;
}

Vand_Move* Vand_Jorv_Move_WallClimb::Update()
{
	RequestCostume();
	return Vand_Move::Update();
}

Vand_Jorv_Move_WallClimb_EnterBottom::Vand_Jorv_Move_WallClimb_EnterBottom(Vand_Movement_System* pxParent, u32 uID)
	: Vand_Jorv_Move_WallClimb(pxParent, uID, kuAnimEntry)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
	// The entry supplies a position of its own through GetPosition, so the velocity must not move
	// him as well.
	SetMoveFlag(kuUseVelocity, false);
}

// He must be level or falling, pushing the stick, and pushing it into the wall. FindWall has to
// run first, because the wall tested at the end is the pending one it stored.
bool Vand_Jorv_Move_WallClimb_EnterBottom::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!FindWall(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// Y points down: a rising jump has a negative vertical velocity.
	if (!pxOwner || !pxOwner->m_pxDynamicObject || pxOwner->m_pxDynamicObject->GetActorJumpVelocity().y < 0.0f)
		return false;
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	// Zero values stand in when there is no player; the speed test below then refuses.
	Kelvo_Vector_3 D(0.0f, 0.0f, 0.0f);
	f32 fSpeed = 0.0f;
	if (pxPlayer)
		pxPlayer->GetInputMovement(&D, nullptr, &fSpeed);
	if (fSpeed < kfStickDeadBand)
		return false;
	const Kelvo_Attractor_Compiled* pxWall = GetPendingAttractor();
	if (!pxWall)
		return false;
	Kelvo_Vector_3 n;
	pxWall->GetNormal(n);
	// The normal points away from the wall, so a push into it is negative: n = (0, 0, -1) with D =
	// (0, 0, 1) gives -1. A push exactly along the wall gives 0 and is refused.
	return n * D < 0.0f;
}

bool Vand_Jorv_Move_WallClimb_EnterBottom::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Jorv_Move_WallClimb::Start(pxMsg))
		return false;
	// Only read after the base start, which is what turns the pending attractor into the current
	// one.
	const Kelvo_Attractor_Compiled* pxWall = GetAttractor();
	Kelvo_Vector_3 xCorrection;
	if (!pxWall || !GetWallCorrection(*pxWall, xCorrection))
		return false;
	Kelvo_Vector_3 n;
	pxWall->GetNormal(n);
	Kelvo_Matrix_3x3 xFacing;
	// Facing against the normal means facing the wall.
	Kelvo_Maths::OrientationFromDirection(xFacing, -n);
	SetTargetPosAndOri(GetOwner()->GetCurrentPosition() + xCorrection, xFacing);
	return true;
}

// Slides in a straight line from the start to the corrected position. GetAnimProgress reaches 1
// before the animation ends, and he then stays at the target for the rest of it. Without a
// controller he remains at the start.
void Vand_Jorv_Move_WallClimb_EnterBottom::GetPosition(Kelvo_Vector_3& p) const
{
	p = m_xInitialPosition;
	f32 k = 0.0f;
	if (GetAnimProgress(kfSlideShare, k))
		p = m_xInitialPosition + (m_xTargetPosition - m_xInitialPosition) * k;
}

// Uses the same blend as GetPosition, so the turn and the slide arrive together.
void Vand_Jorv_Move_WallClimb_EnterBottom::GetOrient(Kelvo_Matrix_3x3& m) const
{
	f32 k = 0.0f;
	if (!GetAnimProgress(kfSlideShare, k))
	{
		m_xInitialOrient.ToMatrix(m);
		return;
	}
	Kelvo_Quat q;
	q.Slerp(m_xInitialOrient, m_xTargetOrient, k);
	q.ToMatrix(m);
}

// The same entry under its own ID; the rules of EnterBottom, such as refusing a rising jump, hold
// for it too.
Vand_Jorv_Move_WallClimb_EnterJump::Vand_Jorv_Move_WallClimb_EnterJump(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WallClimb_EnterBottom(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_EnterJump"))
{
}

Vand_Jorv_Move_WallClimb_Rest::Vand_Jorv_Move_WallClimb_Rest(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WallClimb(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_Rest"), kuAnimEntry)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
}

// Rest never cuts a running move short: it waits until the current one reports its end. The parent
// system needs no test here, as FindWall finds no wall without one.
bool Vand_Jorv_Move_WallClimb_Rest::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!FindWall(pxMsg))
		return false;
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	return !pxCurrent || pxCurrent->HasFinished();
}

u32 Vand_Jorv_Move_WallClimb_Rest::GetFidgetAnim() const
{
	// The mask keeps the two lowest bits, 0 to 3, so one of four entries in a row is picked.
	return kuFirstFidgetEntry + (Kelvo_Random::s_xSharedGenerator.Next() & 3);
}

Vand_Jorv_Move_WallClimb_Climb::Vand_Jorv_Move_WallClimb_Climb(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WallClimb(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_Climb"), kuAnimEntry)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
}

// Eight directions, with up as positive y: (0, 1) gives 150, (1, 1) gives 152 and (-1, 0) gives
// 156. The tests exclude each other, so their order does not matter.
u32 Vand_Jorv_Move_WallClimb_Climb::GetClimbAnim(f32 x, f32 y)
{
	const f32 b = kfStickDeadBand;
	if (Abs(x) < b && y > b)
		return 150;
	if (Abs(x) < b && y < -b)
		return 153;
	if (Abs(y) < b && x < -b)
		return 156;
	if (Abs(y) < b && x > b)
		return 157;
	if (y > b && x < -b)
		return 151;
	if (y > b && x > b)
		return 152;
	if (y < -b && x < -b)
		return 154;
	if (y < -b && x > b)
		return 155;
	// Reached with both axes inside the dead band, and also when an axis lies exactly on its edge,
	// since the comparisons above are strict.
	return Vand_Jorv_Move_WallClimb_Rest::kuAnimEntry;
}

// Sweeps his box along the step and measures how far it gets. The owner, the body and its
// collision object must exist; ShouldStart checks them before calling.
bool Vand_Jorv_Move_WallClimb_Climb::HasRoomFor(const Kelvo_Vector_3& xOffset) const
{
	const Kelvo_Physics_Object* pxBody = GetOwner()->m_pxDynamicObject;
	const Kelvo_Vector_3 P = GetOwner()->GetCurrentPosition();
	// The collision box around its centre, along the world's axes, against the level alone.
	const Kelvo_OBB xBox(pxBody->m_pxCollisionObject->m_xBoundingBox, Kelvo_Maths::ZeroAVector3);
	const Kelvo_Physics_MovementQuery xQuery(Kelvo_AVector3(P), Kelvo_AVector3(xOffset), xBox, Kelvo_Physics_MovementQuery::KELVO_PMQCP_OBB,
											 pxBody->GetFlagsOfPolysToIgnore(), false, false, false, false, true, false,
											 0xFFFFFFFFu, 0xFFFFFFFFu);
	const Kelvo_Physics_MovementQuery_Results xResults(xQuery);
	// The limit is 0.1 m: getting 0.12 m gives 0.0144 and is room enough, 0.08 m gives 0.0064 and
	// is not.
	if ((xResults.GetEndPosition().ToVector3() - P).MagnitudeSquared() >= kfLeastStepSquared)
		return true;
	// Blocked: a step down may still reach for the floor just below.
	return xOffset.y >= kfStickDeadBand && IsGroundWithinReach();
}

bool Vand_Jorv_Move_WallClimb_Climb::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!FindWall(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// This looks at the stick's length, while GetPlayerMovementOffset looks at each axis. A
	// slanted push can pass here and still be refused there.
	if (!pxOwner || GetStickDirection().Magnitude() < kfStickDeadBand)
		return false;
	const Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject;
	if (!pxBody || !pxBody->m_pxCollisionObject)
		return false;
	Kelvo_Vector_3 O;
	return GetPlayerMovementOffset(O, GetOwnerPlayer()) && HasRoomFor(O);
}

// Keeps the climb on a wall that holds the marker and keeps the animation matched to the stick.
// The wall is settled first, since the base update and GetVelocity work with the current
// attractor.
Vand_Move* Vand_Jorv_Move_WallClimb_Climb::Update()
{
	const Kelvo_Attractor_Compiled* pxWall = GetAttractor();
	Kelvo_Vector_3 M;
	if (!GetOwner() || !pxWall || !GetOwnerMarker(kuClimbMarker, M, true))
	{
		// Nothing left to hold on to: gravity, the polygon mask and the camera go back as at any end.
		Abort();
		return nullptr;
	}
	Kelvo_Vector_3 O;
	const bool bHasStep = GetPlayerMovementOffset(O, GetOwnerPlayer());
	// Another wall is sought only when the marker is outside this one and the step would not bring
	// it back in.
	if (!pxWall->Contains(M, 0.0f, 0.0f) && bHasStep && !pxWall->Contains(M + O, 0.0f, 0.0f))
	{
		// The step leaves this attractor: carry on on a neighbouring one that holds the marker.
		const Kelvo_Attractor_Compiled* pxNext = FindUsableWall();
		// With no wall to take over, the attractor stays as it is and HasFinished ends the climb
		// by the same marker test.
		if (!pxNext || !pxNext->Contains(M, 0.0f, 0.0f))
			return Vand_Jorv_Move_WallClimb::Update();
		// Swapped in place without a new Start, so the climb carries on across the seam.
		m_uAttractorID = pxNext->m_uID;
	}
	const Kelvo_Vector_2 s = GetStickDirection();
	const u32 uAnim = GetClimbAnim(s.x, s.y);
	// Started only on a change of direction; doing it every frame would hold the loop at its
	// beginning.
	if (uAnim != m_uAnimID)
	{
		m_uAnimID = uAnim;
		StartAnim();
	}
	return Vand_Jorv_Move_WallClimb::Update();
}

// Adds the distance still to correct as a speed. Being 0.2 m off adds 0.2 m/s, and this shrinks
// with the gap, so he is eased onto the plane without a jump.
void Vand_Jorv_Move_WallClimb_Climb::GetVelocity(Kelvo_Vector_3& v) const
{
	Vand_Move_Attractor::GetVelocity(v);
	const Kelvo_Attractor_Compiled* pxWall = GetAttractor();
	Kelvo_Vector_3 xCorrection;
	Kelvo_Vector_3 M;
	if (pxWall && GetOwnerMarker(kuClimbMarker, M, true) && GetWallCorrection(*pxWall, xCorrection))
		v += xCorrection;
}

// Ends the climb when the stick is let go, the marker has left the wall, or he is blocked;
// otherwise the base decides.
bool Vand_Jorv_Move_WallClimb_Climb::HasFinished() const
{
	const Kelvo_Vector_2 s = GetStickDirection();
	if (!GetOwner() || s.Magnitude() < kfStickDeadBand)
		return true;
	const Kelvo_Attractor_Compiled* pxWall = GetAttractor();
	// Not an end in itself: Update sees the missing wall and aborts.
	if (!pxWall)
		return false;
	Kelvo_Vector_3 M;
	if (!GetOwnerMarker(kuClimbMarker, M, true))
		return true;
	Kelvo_Vector_3 O;
	if (!pxWall->Contains(M, 0.0f, 0.0f) &&
		!(GetPlayerMovementOffset(O, GetOwnerPlayer()) && pxWall->Contains(M + O, 0.0f, 0.0f)))
		return true;
	const Kelvo_Physics_Object* pxBody = GetOwner()->m_pxDynamicObject;
	if (!pxBody)
		return true;
	// Pushing down with the floor in reach brings him to a stop, which must not count as being
	// blocked.
	const bool bDownToTheFloor = s.y <= -kfStickDeadBand && IsGroundWithinReach();
	// Squared, so this means slower than 0.1 m/s.
	if (!bDownToTheFloor && pxBody->GetLinImpulse().MagnitudeSquared() < 0.01f)
		return true;
	return Vand_Move_Attractor::HasFinished();
}

Vand_Jorv_Move_WallClimb_ExitBottom::Vand_Jorv_Move_WallClimb_ExitBottom(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WallClimb(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_ExitBottom"), kuAnimEntry)
{
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuSetYOrientOnFinish, true);
}

// Needs a downward stick, real floor contact and the ground in reach together, so brushing the
// floor while climbing up or sideways does not take him off the wall.
bool Vand_Jorv_Move_WallClimb_ExitBottom::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!FindWall(pxMsg) || !GetOwner() || GetStickDirection().y > -kfStickDeadBand)
		return false;
	const Kelvo_Physics_Object* pxBody = GetOwner()->m_pxDynamicObject;
	return pxBody && pxBody->IsInContactWithFloor() && IsGroundWithinReach();
}

// The rest entry is only a first value; ShouldStart chooses the real one.
Vand_Jorv_Move_WallClimb_EnterTop::Vand_Jorv_Move_WallClimb_EnterTop(Vand_Movement_System* pxParent)
	: Vand_Jorv_Move_WallClimb(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_EnterTop"), Vand_Jorv_Move_WallClimb_Rest::kuAnimEntry)
{
	SetMoveFlag(kuIgnoreGravity, true);
}

bool Vand_Jorv_Move_WallClimb_EnterTop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!FindWall(pxMsg) || !GetOwner())
		return false;
	const Kelvo_Vector_2 s = GetStickDirection();
	// The push must be mainly downwards: more sideways than down is refused, an exact diagonal is
	// accepted.
	if (s.y > -kfStickDeadBand || Abs(s.x) > Abs(s.y))
		return false;
	// The same entries as GetClimbAnim gives for down-right, down-left and down. The choice is
	// stored during the test, so a later Start plays the direction that was held when this last
	// returned true.
	m_uAnimID = s.x > kfStickDeadBand ? 155 : (s.x < -kfStickDeadBand ? 154 : 153);
	return true;
}
