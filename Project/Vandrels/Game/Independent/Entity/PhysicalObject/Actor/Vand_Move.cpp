/*
 * Runs one action of a client actor from start to end and answers, frame by frame, where the actor
 * should be, how it is turned and how fast it goes. Start records the initial pose, falls back to
 * the present pose as target and plays the animation; Update then advances the timers, watches for
 * arrival and picks a follow-up. The getters share that target, the lifetime timer and the hash of
 * the playing controller. Changes to the body's gravity and ignored polygons are undone through
 * RestorePhysics, which both Finish and Abort use. The flag word carries lasting behaviour bits as
 * well as the state of the current run.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation_Posable.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

namespace
{
// Squared distance within which the target counts as reached at 20 frames a second or more.
constexpr f32 kfArrivalDistanceSquared = 0.0001f;
constexpr f32 kfSlowFrameRate = 20.0f;
// Orientations within this of each other (the absolute dot product) count as one with tolerance.
constexpr f32 kfRoughOrientationDot = 0.999999f;
// Below this squared speed the owner counts as standing still while walking to the target.
constexpr f32 kfStuckSpeedSquared = 0.01f;
// Seconds of standing still, and of walking in total, that a run may spend short of its target.
// Start loads both, replacing the longer values the fields are constructed with.
constexpr f32 kfStartMovementTimer = 1.0f;
constexpr f32 kfStartAbortTimer = 5.0f;
// The share of the remaining turn a velocity move closes per second.
constexpr f32 kfTurnRate = 6.0f;
// Within this of the target a walk slows down.
constexpr f32 kfSoftArrivalDistance = 1.0f;
constexpr f32 kfChangeAnimTween = 0.2f;

f32 Clamp01(f32 f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
} // namespace

// AddMove receives the move while only the base part exists, so a virtual call made from there
// would reach the versions of this class.
Vand_Move::Vand_Move(Vand_Movement_System* pxParent, u32 uID) : m_pxParentSystem(pxParent), m_uHash(uID)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	m_uControllerGroupHash = pxOwner ? pxOwner->GetMovementAnimationGroup() : 0;
	if (m_pxParentSystem)
		m_pxParentSystem->AddMove(this);
	m_uAllMoveFlags = kuDefaultFlags;
}

// Frees only the array; the moves it points to belong to the system.
Vand_Move::~Vand_Move() { delete[] m_ppxNextMoves; }

Vand_ClientEntity_Actor* Vand_Move::GetOwner() const { return m_pxParentSystem ? m_pxParentSystem->GetOwner() : nullptr; }

Kelvo_Animation* Vand_Move::GetOwnerAnimation() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	return pxOwner ? pxOwner->GetModelAnimation() : nullptr;
}

bool Vand_Move::OwnerCrossedAnimFlags(u32 uFlags) const
{
	const Kelvo_Animation* pxAnim = GetOwnerAnimation();
	return pxAnim && (pxAnim->GetFlagsForAllAnimsLastFrame() & uFlags) != 0;
}

// The controller is looked up by hash on each call instead of being kept as a pointer, so one that
// has left the container yields null rather than a dangling pointer.
Kelvo_AnimationController_Animation* Vand_Move::GetController() const
{
	const Kelvo_Animation* pxAnim = GetOwnerAnimation();
	if (!pxAnim || !m_uControllerAnimationHash)
		return nullptr;
	Kelvo_AnimationController_Animation* const* ppxController =
		pxAnim->m_xControllerAnimationContainer.GetDataByHash(m_uControllerAnimationHash, true);
	return ppxController ? *ppxController : nullptr;
}

u32 Vand_Move::GetStartMsgSize() const { return sizeof(Vand_Msg_Move_Start); }

void Vand_Move::SetNextMoves(std::initializer_list<Vand_Move*> axMoves)
{
	if (axMoves.size() == 0)
		return;
	delete[] m_ppxNextMoves;
	// The count is zeroed before allocating, so a failed allocation leaves a move with no
	// follow-ups instead of a count over a null array. Null entries are stored as they are and
	// skipped by Update.
	m_uNextMoveCount = 0;
	m_ppxNextMoves = new (std::nothrow) Vand_Move*[axMoves.size()];
	if (!m_ppxNextMoves)
		return;
	for (Vand_Move* pxMove : axMoves)
		m_ppxNextMoves[m_uNextMoveCount++] = pxMove;
}

bool Vand_Move::IsAtTargetPosition(bool) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// Either flag is enough: HasMoveFlag is true when any bit of the mask is set. A reached or
	// finished move therefore stays at its target even if the actor drifts off.
	if (!pxOwner || HasMoveFlag(kuReachedTargetPos | kuFinished))
		return true;
	f32 fThreshold = kfArrivalDistanceSquared;
	const f32 fRate = Kelvo_Timers::s_fSmoothedFrameRate;
	// A slow frame covers more ground, so the tolerance grows as the rate falls. At 10 frames a
	// second the divisor is 0.5 and the squared threshold 0.0002; at 20 the divisor would be 1, so
	// the two cases meet without a jump.
	if (fRate > 0.0f && fRate < kfSlowFrameRate)
		fThreshold = kfArrivalDistanceSquared / (0.05f * fRate);
	return (pxOwner->GetCurrentPosition() - m_xTargetPosition).MagnitudeSquared() < fThreshold;
}

bool Vand_Move::IsAtTargetOrientation(bool bRoughApproximation) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || HasMoveFlag(kuReachedTargetOri | kuFinished))
		return true;
	const Kelvo_Quat q(pxOwner->GetCurrentOrientation());
	const Kelvo_Quat& t = m_xTargetOrient;
	if (bRoughApproximation)
	{
		// A quaternion and its negative are the same rotation, hence the absolute value. A dot
		// product of 0.999999 allows a difference of about 0.16 degrees.
		const f32 fDot = q.x * t.x + q.y * t.y + q.z * t.z + q.w * t.w;
		return (fDot < 0.0f ? -fDot : fDot) >= kfRoughOrientationDot;
	}
	return q.x == t.x && q.y == t.y && q.z == t.z && q.w == t.w;
}

void Vand_Move::SetTargetPosAndOri(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri)
{
	m_xTargetPosition = xPos;
	m_xTargetOrient = Kelvo_Quat(xOri);
	SetMoveFlag(kuTargetPosAndOriSet, true);
	// The old arrival flags must go first, since both tests below return true at once while their
	// flag is set. The orientation is compared exactly here, so even a tiny turn is still carried
	// out until Update's rough test accepts it.
	SetMoveFlag(kuReachedTargetPos | kuReachedTargetOri, false);
	SetMoveFlag(kuReachedTargetPos, IsAtTargetPosition());
	SetMoveFlag(kuReachedTargetOri, IsAtTargetOrientation(false));
}

void Vand_Move::SetOwnerPolysToIgnore(u16 usFlags)
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	if (!pxBody)
		return;
	// Only the first change of a run saves the body's flags. Saving again on a second call would
	// store the move's own value and lose the one to restore.
	if (!HasMoveFlag(kuChangedPolysToIgnore))
		m_usInitialPolysToIgnore = pxBody->GetFlagsOfPolysToIgnore();
	pxBody->SetFlagsOfPolysToIgnore(usFlags);
	SetMoveFlag(kuChangedPolysToIgnore, true);
}

const char* Vand_Move::GetName() const { return Vand_Movement_System::GetMoveNameFromHash(m_uHash); }

bool Vand_Move::Start(const Vand_Msg_Move_Start*)
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	Kelvo_Animation* pxAnim = GetOwnerAnimation();
	if (HasMoveFlag(kuResetPosing))
		if (auto* pxPosable = dynamic_cast<Kelvo_Animation_Posable*>(pxAnim))
			pxPosable->ResetAllOrientations();
	m_xInitialPosition = pxOwner->GetCurrentPosition();
	m_xInitialOrient = Kelvo_Quat(pxOwner->GetCurrentOrientation());
	// A target set before Start is kept. Otherwise the present pose becomes the target, so the
	// move counts as arrived and goes straight to its animation.
	if (!HasMoveFlag(kuTargetPosAndOriSet))
		SetTargetPosAndOri(pxOwner->GetCurrentPosition(), pxOwner->GetCurrentOrientation());
	// The parent needs no null test: GetOwner returns an owner only through it.
	m_pxPrevMove = m_pxParentSystem->GetCurrentMove();
	SetMoveFlag(kuFinished, false);
	m_fLifetimeTimer = 0.0f;
	m_fMovementTimer = kfStartMovementTimer;
	m_fAbortTimer = kfStartAbortTimer;
	// No earlier animation feeds root motion from now on.
	if (pxAnim)
		pxAnim->m_xControllerAnimationContainer.Traverse([](u32, Kelvo_AnimationController_Animation** ppxController) {
			(*ppxController)->m_uFlags &= ~u32(KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET);
		});
	// Comes after the clearing above, which would otherwise strip the movement offset flag from
	// the move's own new animation too.
	StartAnim();
	if (HasMoveFlag(kuIgnoreGravity) && pxOwner->m_pxDynamicObject)
		pxOwner->m_pxDynamicObject->SetFeelsGravity(false);
	return true;
}

void Vand_Move::StartAnim()
{
	const bool bActualHash = HasMoveFlag(kuUsingActualHashID);
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// The value for "no animation" depends on the kind of ID: 0 for a hash, kuNoAnim for a table
	// entry.
	if ((bActualHash ? m_uAnimID == 0 : m_uAnimID == kuNoAnim) || !pxOwner)
		return;
	const bool bLoop = HasMoveFlag(kuLoopAnim);
	u32 uFlags = m_uAnimFlags | kuPlayFlagsStart;
	if (bLoop)
		uFlags |= kuPlayLooping;
	if (HasMoveFlag(kuMirrorAnim))
		uFlags |= kuPlayMirrored;
	// Picks the form of root motion the getters will read: velocity for GetVelocity, movement
	// offset for GetPosition and GetOrient.
	uFlags |= IsVelocityBased() ? kuPlayVelocity : kuPlayMovementOffset;
	const Kelvo_AnimationController_Animation* pxController = pxOwner->PlayAnim(
		m_uAnimID, uFlags, m_fAnimTweenInDuration, bActualHash, m_uAnimPriority, !bLoop, !HasMoveFlag(kuSecondaryAnim),
		m_fAnimTweenOutDuration, HasMoveFlag(kuAnimatedTween), m_fAnimStartTime, m_fAnimEndTime, m_fAnimDuration,
		HasMoveFlag(kuAllowReentry));
	m_uControllerAnimationHash = pxController ? pxController->m_uControllerHash : 0;
}

void Vand_Move::ChangeAnim(u32 uAnimID)
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	u32 uFlags = kuPlayFlagsChange;
	if (HasMoveFlag(kuLoopAnim))
		uFlags |= kuPlayLooping;
	if (HasMoveFlag(kuMirrorAnim))
		uFlags |= kuPlayMirrored;
	const Kelvo_AnimationController_Animation* pxController =
		pxOwner->PlayAnim(uAnimID, uFlags, kfChangeAnimTween, false, 16, false, true, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
	// Stored so that StartAnim, when Update calls it again after a fidget, replays the new
	// animation and not the first one.
	m_uAnimID = uAnimID;
	m_uControllerAnimationHash = pxController ? pxController->m_uControllerHash : 0;
}

u32 Vand_Move::GetOwnerGuid() const { return m_pxParentSystem ? m_pxParentSystem->GetOwnerGuid() : Vand_Movement_System::kuNoGuid; }

Vand_ClientEntity_Player* Vand_Move::GetOwnerPlayer() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	return pxOwner ? Vand_ClientEntity_Player::FindPlayer(pxOwner->GetGuid()) : nullptr;
}

// Returns a reference that is valid for every owner, so callers need no null test.
const Vand_Player_Metrics& Vand_Move::GetOwnerMetrics() const
{
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	return pxPlayer ? pxPlayer->GetMetrics() : Vand_ClientEntity_Player::s_xDefaultPlayerMetrics;
}

f32 Vand_Move::GetOwnerHeading() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return 0.0f;
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(pxOwner->GetCurrentOrientation());
	return xAngles.y;
}

void Vand_Move::SendFromOwner(u16 usMsgID, u32 uToGuid, const void* pvPayload, u32 uSize, bool bGuaranteed) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uSize, 0, pvPayload);
	// When no message can be created, nothing is sent and the caller is not told.
	if (!pxMsg)
		return;
	pxMsg->SetToGuid(uToGuid);
	pxMsg->SetFromGuid(GetOwnerGuid());
	if (bGuaranteed)
		pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

// Direction and target are written as zero rather than left out, because the record has no default
// for them that a receiver could rely on.
void Vand_Move::FillStartRecord(Vand_Msg_Move_Start& rxStart) const
{
	rxStart.m_uMsgFlags = Vand_Msg_Move::kuFromPlayerSystem;
	rxStart.m_uID = m_uHash;
	rxStart.m_uStartFlags = 0;
	rxStart.m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	rxStart.m_xTargetPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
}

void Vand_Move::SendStartMsg()
{
	Vand_Msg_Move_Start xStart;
	FillStartRecord(xStart);
	// Sender and receiver carry the same GUID, as the server twin is addressed by the owner's.
	SendFromOwner(MSG_MOVE_START, GetOwnerGuid(), &xStart, sizeof(xStart), true);
}

// Needs an owner, which Abort and Finish check before calling. Gravity is switched on whatever it
// was before the run, while the polygon flags return to their saved value. Clearing
// kuChangedPolysToIgnore lets the next run save afresh.
void Vand_Move::RestorePhysics()
{
	Kelvo_Physics_Object* pxBody = GetOwner()->m_pxDynamicObject;
	if (HasMoveFlag(kuIgnoreGravity) && pxBody)
		pxBody->SetFeelsGravity(true);
	if (HasMoveFlag(kuChangedPolysToIgnore))
	{
		if (pxBody)
			pxBody->SetFlagsOfPolysToIgnore(m_usInitialPolysToIgnore);
		SetMoveFlag(kuChangedPolysToIgnore, false);
	}
}

void Vand_Move::Abort()
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	// A finished move has already restored the body. Doing it again could overwrite what has been
	// set on it since.
	if (!HasMoveFlag(kuFinished))
		RestorePhysics();
	// A player's server twin hears of the abort; other actors' twins started or stopped it themselves.
	const u32 uGuid = pxOwner->GetGuid();
	if (Vand_ClientEntity_Player::FindPlayer(uGuid))
	{
		Vand_Msg_Move xAbort;
		xAbort.m_uMsgFlags = Vand_Msg_Move::kuFromPlayerSystem;
		SendFromOwner(MSG_MOVE_ABORT, uGuid, &xAbort, sizeof(xAbort), true);
	}
	// Without this the next Start would take the old target for a newly set one.
	SetMoveFlag(kuTargetFlags, false);
}

void Vand_Move::Finish()
{
	// Tested before kuFinished is set, so repeated calls restore the body only once.
	if (!HasMoveFlag(kuFinished) && GetOwner())
		RestorePhysics();
	SetMoveFlag(kuFinished, true);
	SetMoveFlag(kuTargetFlags, false);
	if (!HasMoveFlag(kuSetYOrientOnFinish) || !GetOwner())
		return;
	if (Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(GetOwner()->GetGuid()))
	{
		// Stops the controls and lines them up with the way the player now faces, so the old
		// control heading does not outlive the move.
		pxPlayer->m_fControlSpeed = 0.0f;
		pxPlayer->m_fControlOrientY = pxPlayer->m_fOrientY;
	}
}

Vand_Move* Vand_Move::Update()
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return nullptr;
	const f32 dt = Kelvo_Timers::s_fGameTime;
	m_fLifetimeTimer += dt;
	const u32 uFidget = pxOwner->GetFidgetHashID();
	if (Kelvo_Animation* pxAnim = GetOwnerAnimation(); uFidget && pxAnim)
	{
		Kelvo_AnimationController_Animation* const* ppxFidget =
			pxAnim->m_xControllerAnimationContainer.GetDataByHash(uFidget, true);
		// The fidget has ended or is gone, so the move's own animation takes over again. Until the
		// hash is cleared, HasFinished stays false.
		if (!ppxFidget || (*ppxFidget)->IsFinished())
		{
			StartAnim();
			pxOwner->ClearFidgetHash();
		}
	}
	const bool bAlwaysCheck = HasMoveFlag(kuAlwaysCheckNextMoves);
	// Every path in this block returns, so a move with kuAlwaysCheckNextMoves never gets to the
	// arrival flags and give-up timers below.
	if (bAlwaysCheck || HasFinished())
	{
		// Finish clears the arrival flags, but kuFinished keeps both arrival tests true, so the
		// later HasFinished calls do not change their answer because of the target.
		if (HasFinished() && !HasMoveFlag(kuFinished))
			Finish();
		Vand_Move* pxNext = nullptr;
		for (u32 i = 0; i < m_uNextMoveCount && !pxNext; ++i)
			if (m_ppxNextMoves[i] && m_ppxNextMoves[i]->ShouldStart(nullptr))
				pxNext = m_ppxNextMoves[i];
		if (pxNext)
		{
			// This move must end before the next one starts: its RestorePhysics would otherwise
			// switch gravity back on over a follow-up that has just switched it off.
			if ((HasMoveFlag(kuHoldAnimAtEnd) && HasFinished()) || HasMoveFlag(kuLoopAnim))
				Abort();
			else if (bAlwaysCheck && !HasMoveFlag(kuFinished))
				Finish();
			if (pxNext->Start(nullptr))
				return pxNext;
			// The follow-up accepted in ShouldStart but failed in Start; aborting it clears its
			// target flags, and no move remains current.
			pxNext->Abort();
			return nullptr;
		}
		if (HasMoveFlag(kuHoldAnimAtEnd))
			return this;
		if (HasMoveFlag(kuLoopAnim) || bAlwaysCheck)
			return HasFinished() ? nullptr : this;
		return nullptr;
	}
	// Arrival is kept once seen, so later drifting does not start the walk again within the run.
	if (!HasMoveFlag(kuReachedTargetPos))
		SetMoveFlag(kuReachedTargetPos, IsAtTargetPosition());
	if (!HasMoveFlag(kuReachedTargetOri))
		SetMoveFlag(kuReachedTargetOri, IsAtTargetOrientation(true));
	if (!HasMoveFlag(kuReachedTargetPos))
	{
		// Stuck against something, or walking too long: give up.
		Kelvo_Vector_3 xVelocity;
		pxOwner->GetCurrentVelocity(xVelocity);
		m_fAbortTimer -= dt;
		// Speeds under 0.1 count as standing still. One faster frame refills this timer, so it
		// takes an unbroken second to give up, while the abort timer runs down regardless of
		// speed.
		if (xVelocity.MagnitudeSquared() < kfStuckSpeedSquared)
			m_fMovementTimer -= dt;
		else
			m_fMovementTimer = kfStartMovementTimer;
		if (m_fMovementTimer < 0.0f || m_fAbortTimer < 0.0f)
		{
			Abort();
			return nullptr;
		}
	}
	return this;
}

bool Vand_Move::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return true;
	// A running fidget also holds the move open, as its own animation has yet to be resumed.
	if (!IsAtTargetPosition() || !IsAtTargetOrientation(true) || pxOwner->GetFidgetHashID())
		return false;
	if (!GetOwnerAnimation() || !HasMoveFlag(kuWaitForAnim))
		return true;
	const Kelvo_AnimationController_Animation* pxController = GetController();
	// A controller that is gone counts as finished, so the move cannot wait forever for it.
	return !pxController || pxController->IsFinished();
}

void Vand_Move::GetVelocity(Kelvo_Vector_3& v) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// Without an owner v is left as the caller passed it; from here on it is zero unless a case
	// below sets it.
	if (!pxOwner)
		return;
	v = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	if (!IsVelocityBased())
		return;
	if (!IsAtTargetPosition())
	{
		Kelvo_Vector_3 d = m_xTargetPosition - pxOwner->GetCurrentPosition();
		const f32 fDistance = d.Magnitude();
		if (fDistance != 0.0f)
			d *= 1.0f / fDistance;
		f32 fSpeed = m_fMovementSpeed;
		// Eases in with the square of the distance: at 0.5 the factor is 0.51 squared, about 0.26,
		// so a speed of 4 drops to about 1.04. The added 0.01 keeps the speed from fading to
		// nothing just short of the target.
		if (fDistance < kfSoftArrivalDistance)
			fSpeed *= (fDistance + 0.01f) * (fDistance + 0.01f);
		v = d * fSpeed;
		return;
	}
	Kelvo_Animation* pxAnim = GetOwnerAnimation();
	const Kelvo_AnimationController_Animation* pxController = GetController();
	// An animation held on its last frame must not go on pushing the actor.
	if (!pxAnim || !pxController || (HasMoveFlag(kuHoldAnimAtEnd) && pxController->IsFinished()))
		return;
	pxAnim->UpdateBoundingBox(pxOwner->GetCurrentPosition(), pxOwner->GetCurrentOrientation());
	Kelvo_Vector_3 xLocal;
	if (!pxAnim->m_xRootControllerGroup.GetVelocity(xLocal))
		return;
	// Root motion is in the model's space and has to be turned into the world, by the actor's
	// present orientation or by the target's.
	if (GetUseOwnerOri())
		v = xLocal * pxOwner->GetCurrentOrientation();
	else
		m_xTargetOrient.RotateVector(xLocal, v);
}

void Vand_Move::GetPosition(Kelvo_Vector_3& p) const
{
	p = m_xInitialPosition;
	if (!GetOwner())
		return;
	const Kelvo_AnimationController_Animation* pxController = GetController();
	if (HasMoveFlag(kuUseAnimDuration) && pxController)
	{
		// The speed scales the animation's progress here instead of being units per second. With a
		// speed of 4, a parametric timer of 0.1 gives 0.4 of the way, and the target is reached at
		// 0.25.
		const f32 f = Clamp01(m_fMovementSpeed * pxController->m_fParametricTimer);
		p = m_xInitialPosition + (m_xTargetPosition - m_xInitialPosition) * f;
		return;
	}
	const Kelvo_Animation* pxAnim = GetOwnerAnimation();
	Kelvo_Vector_3 xOffset;
	// Once arrived, the root offset is laid out from the target pose, so the animation carries the
	// actor on from there.
	if (pxAnim && m_uControllerAnimationHash && IsAtTargetPosition() &&
		pxAnim->m_xRootControllerGroup.GetMovementOffset(&xOffset, nullptr))
	{
		Kelvo_Vector_3 xTurned;
		m_xTargetOrient.RotateVector(xOffset, xTurned);
		p = m_xTargetPosition + xTurned;
		return;
	}
	// Velocity moves are driven through GetVelocity and report the initial position here.
	if (IsVelocityBased())
		return;
	Kelvo_Vector_3 xDirection = m_xTargetPosition - m_xInitialPosition;
	const f32 fDistance = xDirection.Normalise();
	// Capped at the full distance: with a speed of 4 and 3 units to go, half a second gives 2 and
	// a whole second 3, not 4.
	const f32 fStep = m_fLifetimeTimer * m_fMovementSpeed;
	p = m_xInitialPosition + xDirection * (fStep < fDistance ? fStep : fDistance);
}

void Vand_Move::GetOrient(Kelvo_Matrix_3x3& m) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
	{
		m_xInitialOrient.ToMatrix(m);
		return;
	}
	const Kelvo_Quat c(pxOwner->GetCurrentOrientation());
	Kelvo_Quat q = m_xTargetOrient;
	if (IsAtTargetOrientation(true))
	{
		Kelvo_Quat r;
		const Kelvo_Animation* pxAnim = GetOwnerAnimation();
		// Offset moves add the animation's root turn to the target orientation. The two other
		// kinds hold the target itself.
		if (!HasMoveFlag(kuUseAnimDuration) && !IsVelocityBased() && pxAnim &&
			pxAnim->m_xRootControllerGroup.GetMovementOffset(nullptr, &r))
			q = r * m_xTargetOrient;
	}
	else if (HasMoveFlag(kuUseAnimDuration))
	{
		const Kelvo_AnimationController_Animation* pxController = GetController();
		// With no controller to give the progress, m keeps what the caller passed in.
		if (!pxController)
			return;
		// Blends from the initial orientation, since the progress covers the whole run; the cases
		// below blend from the current one.
		q.Slerp(m_xInitialOrient, m_xTargetOrient, Clamp01(m_fMovementSpeed * pxController->m_fParametricTimer));
	}
	else if (IsVelocityBased())
	{
		// A fixed share of the remaining turn each frame, never past the target on a long frame.
		const f32 fWeight = kfTurnRate * Kelvo_Timers::s_fGameTime;
		// A frame of 0.05 seconds closes 0.3 of what is left; from a sixth of a second up the turn
		// is completed at once.
		q.Slerp(c, m_xTargetOrient, fWeight < 1.0f ? fWeight : 1.0f);
	}
	else
	{
		const f32 fDistance = (m_xTargetPosition - m_xInitialPosition).Magnitude();
		// The weight is the share of the path walked so far: 0.25 seconds at speed 4 over 2 units
		// gives 0.5, and the turn is complete on arrival at the latest. With no distance to cover
		// the division is skipped and q stays the target orientation.
		if (fDistance > 0.0f)
		{
			const f32 fWeight = m_fLifetimeTimer * m_fMovementSpeed / fDistance;
			q.Slerp(c, m_xTargetOrient, fWeight < 1.0f ? fWeight : 1.0f);
		}
	}
	q.ToMatrix(m);
}
