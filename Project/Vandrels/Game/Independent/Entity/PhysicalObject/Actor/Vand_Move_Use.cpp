/*
 * Runs the use of an interactive object in two phases, with m_bReachedOrigin marking the change.
 * Start records the character's pose and works out the walk time; until the lifetime timer reaches
 * that time, the pose getters interpolate from the recorded pose to the object's origin. Update
 * then switches phase, starts the animation and triggers the object. The object is held only as a
 * GUID and looked up again in each method, because it may disappear while the move runs.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Use.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

namespace
{
// Below this squared distance the character uses the object from where it stands.
constexpr f32 kfOnTheSpotSquared = 0.000001f;
constexpr f32 kfPi = 3.14159265f;
} // namespace

Vand_Move_Use::Vand_Move_Use(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_Use"))
{
	SetMoveFlag(kuUsingActualHashID | kuUpdateControlDataFromVelocity | kuSetYOrientOnFinish, true);
	SetMoveFlag(kuUseVelocity, false);
	m_uAnimID = 0;
}

u32 Vand_Move_Use::GetStartMsgSize() const { return sizeof(Vand_Msg_Move_Usable_Start); }

Vand_ClientEntity_Interactive* Vand_Move_Use::GetUsable() const { return Vand_ClientEntity_Interactive::FindEntity(m_uUsable); }

// The test for a non-zero time also guards the divisions in GetVelocity and GetPosition, and the
// lookup lets both dereference GetUsable() without another check.
bool Vand_Move_Use::IsWalking() const
{
	return !m_bReachedOrigin && m_fTimeToOrigin != 0.0f && !m_bDontMove && GetUsable();
}

bool Vand_Move_Use::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!pxMsg)
		return false;
	m_uAnimID = 0;
	if (!Vand_Move::Start(pxMsg))
		return false;
	// The movement system hands over a start only when the payload holds this move's record.
	const auto* pxStart = static_cast<const Vand_Msg_Move_Usable_Start*>(pxMsg);
	m_uUsable = pxStart->m_uUsableGuid;
	m_bDontMove = pxStart->m_bDontMove != 0;
	m_bReachedOrigin = false;
	const Vand_ClientEntity_Interactive* pxUsable = GetUsable();
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxUsable || !pxOwner)
		return false;
	m_xPosAtStart = pxOwner->GetCurrentPosition();
	m_fOriAtStart = pxOwner->GetCurrentOrientation().Heading();
	const f32 fDistanceSquared = (pxUsable->m_xOriginPos - m_xPosAtStart).MagnitudeSquared();
	// Zero sends the first Update straight past its timer check. An origin 10 units away gives
	// sqrt(100) / 5 = 2 seconds of walking.
	m_fTimeToOrigin = (m_bDontMove || fDistanceSquared < kfOnTheSpotSquared) ? 0.0f : std::sqrt(fDistanceSquared) / kfWalkSpeed;
	return true;
}

Vand_Move* Vand_Move_Use::Update()
{
	Vand_Move* pxResult = Vand_Move::Update();
	if (m_bReachedOrigin || m_fLifetimeTimer < m_fTimeToOrigin)
		return pxResult;
	// Set before the object is looked up, so a vanished object also ends the walk phase and
	// HasFinished can defer to the base move.
	m_bReachedOrigin = true;
	const Vand_ClientEntity_Interactive* pxUsable = GetUsable();
	if (!pxUsable)
		return pxResult;
	SetMoveFlag(kuUsingActualHashID, true);
	m_uAnimID = pxUsable->GetInteractAnimHash(GetOwner());
	if (!m_bDontMove)
	{
		// GetPosition falls back to the base move from now on, so the base's target and initial
		// position are moved to the origin.
		SetTargetPosAndOri(pxUsable->m_xOriginPos, pxUsable->m_xOriginOri);
		m_xInitialPosition = pxUsable->m_xOriginPos;
	}
	StartAnim();
	SendFromOwner(MSG_TRIGGER, m_uUsable, nullptr, 0, true);
	return pxResult;
}

void Vand_Move_Use::GetVelocity(Kelvo_Vector_3& v) const
{
	if (!IsWalking())
	{
		Vand_Move::GetVelocity(v);
		return;
	}
	v = (GetUsable()->m_xOriginPos - m_xPosAtStart) * (1.0f / m_fTimeToOrigin);
}

void Vand_Move_Use::GetPosition(Kelvo_Vector_3& p) const
{
	if (!IsWalking())
	{
		Vand_Move::GetPosition(p);
		return;
	}
	p = m_xPosAtStart + (GetUsable()->m_xOriginPos - m_xPosAtStart) * (m_fLifetimeTimer / m_fTimeToOrigin);
}

void Vand_Move_Use::GetOrient(Kelvo_Matrix_3x3& m) const
{
	const Vand_ClientEntity_Interactive* pxUsable = GetUsable();
	if (m_bDontMove || !pxUsable)
	{
		Vand_Move::GetOrient(m);
		return;
	}
	if (m_bReachedOrigin || m_fTimeToOrigin == 0.0f)
	{
		m = pxUsable->m_xOriginOri;
		return;
	}
	// The shorter way round from the start heading to the origin's, ending there with the walk.
	const f32 fOriginY = pxUsable->m_xOriginOri.Heading();
	// fmod keeps the sign of its first argument, so one correction is enough to reach [-pi, pi).
	// From 3.0 to an origin at -3.0 the difference 6.0 becomes about -0.28, and the yaw runs from
	// -3.28, the same facing as 3.0, to -3.0.
	f32 fDelta = std::fmod(m_fOriAtStart - fOriginY, 2.0f * kfPi);
	if (fDelta < -kfPi)
		fDelta += 2.0f * kfPi;
	else if (fDelta >= kfPi)
		fDelta -= 2.0f * kfPi;
	const f32 fYaw = fOriginY + (1.0f - m_fLifetimeTimer / m_fTimeToOrigin) * fDelta;
	Kelvo_Euler_3(0.0f, fYaw, 0.0f).ToMatrix(m);
}

// The base move's end test counts only after the walk, so it cannot cut the approach short.
bool Vand_Move_Use::HasFinished() const { return m_bReachedOrigin && Vand_Move::HasFinished(); }

void Vand_Move_Use::SendStartMsg()
{
	Vand_Msg_Move_Usable_Start xStart{};
	FillStartRecord(xStart);
	xStart.m_uUsableGuid = m_uUsable;
	SendFromOwner(MSG_MOVE_START, GetOwnerGuid(), &xStart, sizeof(xStart), true);
}

void Vand_Move_Use::Finish()
{
	Vand_Move::Finish();
	if (GetUsable())
		SendFromOwner(MSG_USE_FINISHED, m_uUsable, nullptr, 0, true);
}
