/*
 * Steers and turns one character, and keeps a registry of attacked targets that all instances
 * share. PerFrameUpdate runs two countdowns: one rebuilds the list of nearby GUIDs, the other
 * decides when AddAvoidanceSteering must probe again. AddAvoidanceSteering looks those GUIDs up,
 * picks an obstacle, asks IsAvoidancePathOK about one side and then the other, and between probes
 * reuses the side and results held in m_uFlags. The registry is a pair of parallel arrays, valid
 * up to s_iNumTargetGuids, and takes entries only between AllocateStaticArrays and
 * DeleteStaticArrays.
 */
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

#include <cmath>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

f32 Quor_Project_Tactical_System::s_fRouteRefreshDistance = 2.0f;
f32 Quor_Project_Tactical_System::s_fUnableToMoveDuration = 2.5f;
f32 Quor_Project_Tactical_System::s_fDefaultReachedTargetRange = 1.0f;
f32 Quor_Project_Tactical_System::s_fLadderPositionThreshold = 0.3f;
f32 Quor_Project_Tactical_System::s_fJumpPositionThreshold = 0.3f;
f32 Quor_Project_Tactical_System::s_fSwitchTargetTime = 8.0f;
u32* Quor_Project_Tactical_System::s_puTargetsBeingAttacked = nullptr;
f32* Quor_Project_Tactical_System::s_pfBeingAttackedTimers = nullptr;
s32 Quor_Project_Tactical_System::s_iNumTargetGuids = 0;
Quor_Project_Tactical_System::EntityLineOfSightFn Quor_Project_Tactical_System::s_pfnTestAgainstEntities =
	&Kelvo_LOS::TestAgainstEntities;

namespace
{
constexpr f32 kfTwoPi = 6.2831853f;
constexpr f32 kfPi = 3.1415927f;
// Below this a candidate's velocity counts as standing still (it has no direction).
constexpr f32 kfStillSpeed = 0.001f;
constexpr f32 kfMinVelocitySq = 0.000001f;
constexpr f32 kfProbeDrop = 0.5f;
constexpr f32 kfProbeLength = 1.0f;

// Into [-pi, pi).
f32 WrapAngle(f32 fAngle)
{
	// fmod keeps the sign and leaves a value strictly within one turn of 0, so a single correction
	// is enough. A difference of 5.934 (340 degrees) becomes -0.349 (-20 degrees), which makes a
	// turn take the short way round.
	fAngle = std::fmod(fAngle, kfTwoPi);
	if (fAngle < -kfPi)
		fAngle += kfTwoPi;
	else if (fAngle >= kfPi)
		fAngle -= kfTwoPi;
	return fAngle;
}

// About the vertical axis by fAngle radians.
Kelvo_Vector_3 RotateAboutY(const Kelvo_Vector_3& v, f32 fAngle)
{
	const f32 c = std::cos(fAngle);
	const f32 s = std::sin(fAngle);
	return Kelvo_Vector_3(v.x * c - v.z * s, v.y, v.x * s + v.z * c);
}

Kelvo_Vector_3 ActorVelocity(const Vand_ServerEntity_Actor& rxActor)
{
	// Starts at zero so that an actor without a physics object counts as standing still.
	Kelvo_Vector_3 xLinear(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 xAngular;
	if (rxActor.m_pxDynamicObject)
		rxActor.m_pxDynamicObject->GetVelocities(xLinear, xAngular);
	return xLinear;
}
} // namespace

// m_uFlags starts at 0, so AddAvoidanceSteering does nothing until SetUseCharAvoid(true) is
// called.
Quor_Project_Tactical_System::Quor_Project_Tactical_System(Quor_Project_Brain* pxBrain) : m_pxBrain(pxBrain)
{
	for (u32& ruGuid : m_auCloseGuids)
		ruGuid = kuNoGuid;
}

void Quor_Project_Tactical_System::PerFrameUpdate(float fTimeStep)
{
	if (m_fCacheUpdateTimer > 0.0f)
		m_fCacheUpdateTimer -= fTimeStep;
	else
	{
		// The rebuild comes on the call that finds the timer already run down, so the first call
		// after construction fills the list.
		m_fCacheUpdateTimer = kfCacheUpdatePeriod;
		CacheClosestGuids();
	}
	m_fAvoidanceTestTimer -= fTimeStep;
}

void Quor_Project_Tactical_System::CacheClosestGuids()
{
	for (u32& ruGuid : m_auCloseGuids)
		ruGuid = kuNoGuid;
	m_iNumCloseGuids = 0;
	const Vand_ServerEntity_Actor* pxOwner = m_pxBrain ? m_pxBrain->m_pxMyServerActor : nullptr;
	if (!pxOwner)
		return;
	const Kelvo_Vector_3 xOwnerPosition = pxOwner->GetPosition();
	// Nothing is sorted: with more than 16 candidates in range, the first 16 in list order are
	// kept, whatever their distance.
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList);
		 !xIt.Done() && m_iNumCloseGuids < kiMaxCloseGuids; xIt.Next())
	{
		const Vand_ServerEntity_Actor& rxActor = *xIt.GetCurrent();
		if (&rxActor == pxOwner || rxActor.m_fHealth <= 0.0f || !rxActor.IsActive() || rxActor.IsDazed())
			continue;
		if ((rxActor.GetPosition() - xOwnerPosition).MagnitudeSquared() > kfCloseRangeSq)
			continue;
		m_auCloseGuids[m_iNumCloseGuids++] = rxActor.GetGuid();
	}
}

bool Quor_Project_Tactical_System::AddAvoidanceSteering(Kelvo_Vector_3& rxVelocity, bool bIgnoreMotion)
{
	// A velocity shorter than 0.001 has no usable direction to normalise below.
	if (!UseCharAvoid() || rxVelocity.MagnitudeSquared() < kfMinVelocitySq)
		return false;
	const Vand_ServerEntity_Actor* pxOwner = m_pxBrain ? m_pxBrain->m_pxMyServerActor : nullptr;
	if (!pxOwner)
		return false;
	const Kelvo_Vector_3 xPosition = pxOwner->GetPosition();
	const Kelvo_Vector_3 xFacing = pxOwner->GetOrientation().GetColumn3();
	Kelvo_Vector_3 xDirection = rxVelocity;
	xDirection.Normalise();
	const f32 fDestinationSq = (m_pxBrain->m_xCurrentDestination - xPosition).MagnitudeSquared();

	const Vand_ServerEntity_Actor* pxObstacle = nullptr;
	f32 fObstacleSq = 0.0f;
	for (s32 i = 0; i < m_iNumCloseGuids; ++i)
	{
		const u32 uGuid = m_auCloseGuids[i];
		// The list can be up to about two seconds old, so the actor may have gone, died or become
		// inactive since. The current target is passed over, otherwise the character would be
		// steered away from whatever it is trying to reach.
		const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::s_xList.Find(uGuid);
		if (!pxActor || uGuid == m_pxBrain->m_uCurrentTargetGuid || pxActor->m_fHealth <= 0.0f || !pxActor->IsActive())
			continue;
		Kelvo_Vector_3 xToActor = pxActor->GetPosition() - xPosition;
		const f32 fDistanceSq = xToActor.MagnitudeSquared();
		xToActor.Normalise();
		if (!bIgnoreMotion)
		{
			// A still candidate has no direction of its own: it counts as not moving.
			Kelvo_Vector_3 xTheirs = ActorVelocity(*pxActor);
			if (xTheirs.Magnitude() < kfStillSpeed)
				xTheirs.Set(0.0f, 0.0f, 0.0f);
			else
				xTheirs.Normalise();
			// Both are unit directions, so speed plays no part. Walking straight at a still actor
			// gives 1 - 0 = 1 and keeps it; following one that walks the same way gives 1 - 1 = 0
			// and drops it; meeting one head-on gives 1 + 1 = 2. A still actor more than 60
			// degrees off the path falls below 0.5.
			if (xToActor * xDirection - xToActor * xTheirs < 0.5f)
				continue;
			// An actor at least as far away as the destination is not in the way, since the
			// character arrives first.
			if (fDestinationSq <= fDistanceSq)
				continue;
		}
		if (fDistanceSq > kfAvoidRangeSq)
			continue;
		if (!pxObstacle || fDistanceSq < fObstacleSq)
		{
			pxObstacle = pxActor;
			fObstacleSq = fDistanceSq;
		}
	}
	if (!pxObstacle)
		return false;

	// The turn weakens with the square of the distance: the full 1.25664 rad (72 degrees) at 1 m
	// or nearer, a quarter of it (0.314) at 2 m, and 0.05 at the 5 m limit. fmin also caps the
	// quotient when the two positions coincide.
	const f32 fAngle = kfMaxAvoidAngle * std::fmin(1.0f, 1.0f / fObstacleSq);
	// A new probe is due once the character is about 1.41 m (the root of 2) from where a probe
	// last passed, or when the timer has run out. Otherwise the stored side and results stand.
	if ((xPosition - m_xLastLOSTestActorPos).MagnitudeSquared() >= kfProbeMoveSq || m_fAvoidanceTestTimer <= 0.0f)
	{
		// The sign of the cross product's y tells which side the obstacle is on. Facing +z with
		// the obstacle towards +x, y is positive, so the first side tried is anticlockwise, and
		// the positive angle bends the velocity towards -x, away from it.
		const bool bClockwise = (xFacing ^ (pxObstacle->GetPosition() - xPosition)).y < 0.0f;
		bool bSide = bClockwise;
		if (!IsAvoidancePathOK(rxVelocity, bSide, fAngle))
		{
			bSide = !bClockwise;
			if (!IsAvoidancePathOK(rxVelocity, bSide, fAngle))
			{
				// Both sides are blocked. The flags keep the failure of the second probe, so calls
				// that skip the probe also return false.
				m_fAvoidanceTestTimer = kfProbeFailTime;
				return false;
			}
		}
		SetFlag(kuLastTurnDirClockwise, bSide);
		m_xLastLOSTestActorPos = xPosition;
	}
	// Both flags are needed: a probe that fails the waypoint test returns before the ray, leaving
	// the ray's flag from an earlier probe.
	if (!HasFlag(kuLastWaypointSpaceTestPassed) || !HasFlag(kuLastLOSTestPassed))
		return false;
	// The side may come from an earlier probe, but the angle is this call's, so the bend follows
	// the present distance.
	rxVelocity = RotateAboutY(rxVelocity, HasFlag(kuLastTurnDirClockwise) ? -fAngle : fAngle);
	return true;
}

bool Quor_Project_Tactical_System::IsAvoidancePathOK(const Kelvo_Vector_3& xVelocity, bool bClockwise, f32 fAngle)
{
	const Vand_ServerEntity_Actor* pxOwner = m_pxBrain ? m_pxBrain->m_pxMyServerActor : nullptr;
	if (!pxOwner)
		return false;
	Kelvo_Vector_3 xAhead = RotateAboutY(xVelocity, bClockwise ? -fAngle : fAngle);
	xAhead.Normalise();
	const Kelvo_Vector_3 xPosition = pxOwner->GetPosition();
	// xAhead has length 1, so the sum is the point 1 m ahead whatever the speed.
	const bool bInWaypoint = Kelvo_AI_Navigation_System::s_xHandler.IsPositionInWaypoint(xPosition + xAhead);
	SetFlag(kuLastWaypointSpaceTestPassed, bInWaypoint);
	if (!bInWaypoint)
		return false;

	const u32 uPolyFlags = pxOwner->m_pxDynamicObject ? pxOwner->m_pxDynamicObject->GetFlagsOfPolysToIgnore() : 0;
	Kelvo_LOS_InputData xRay;
	xRay.Initialise(xPosition - Kelvo_Vector_3(0.0f, kfProbeDrop, 0.0f), xAhead, m_pxBrain->GetOwnerGuid(),
					kfProbeLength, true, uPolyFlags);
	const Kelvo_LOS_OutputData* pxHit = s_pfnTestAgainstEntities(&xRay);
	// A result whose hit entity is 0 counts as clear, just as no result does.
	const bool bClear = !pxHit || pxHit->m_uHitEntity == 0;
	SetFlag(kuLastLOSTestPassed, bClear);
	// Only success sets the timer here; the caller sets the shorter one after both sides have
	// failed.
	if (bClear)
		m_fAvoidanceTestTimer = kfProbePassTime;
	return bClear;
}

void Quor_Project_Tactical_System::RotateToDirection(const Kelvo_Vector_3& xDirection, f32 fTimeStep,
													 f32 fTurnsPerSecond) const
{
	Kelvo_Matrix_3x3 xOrientation;
	Kelvo_Maths::OrientationFromDirection(xOrientation, xDirection);
	RotateToOrientation(xOrientation, fTimeStep, fTurnsPerSecond);
}

void Quor_Project_Tactical_System::RotateToOrientation(const Kelvo_Matrix_3x3& xOrientation, f32 fTimeStep,
													   f32 fTurnsPerSecond) const
{
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(xOrientation);
	RotateToOrientation(xAngles, fTimeStep, fTurnsPerSecond);
}

void Quor_Project_Tactical_System::RotateToOrientation(const Kelvo_Euler_3& xOrientation, f32 fTimeStep,
													   f32 fTurnsPerSecond) const
{
	if (!m_pxBrain)
		return;
	if (fTurnsPerSecond < 0.0f)
	{
		m_pxBrain->SetOrientation(xOrientation);
		return;
	}
	Kelvo_Euler_3 xCurrent;
	xCurrent.FromMatrix(m_pxBrain->GetActorOrientation());
	// The rate is in whole turns: 0.5 turns per second over a 0.1 s step allows 0.314 rad (18
	// degrees). A rate of 0 leaves the yaw alone but still levels pitch and roll.
	const f32 fMaxTurn = fTimeStep * kfTwoPi * fTurnsPerSecond;
	f32 fTurn = WrapAngle(xOrientation.y - xCurrent.y);
	fTurn = fTurn > fMaxTurn ? fMaxTurn : (fTurn < -fMaxTurn ? -fMaxTurn : fTurn);
	m_pxBrain->SetOrientation(Kelvo_Euler_3(0.0f, xCurrent.y + fTurn, 0.0f));
}

void Quor_Project_Tactical_System::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
}

void Quor_Project_Tactical_System::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const { rxStream << kiRecordVersion; }

void Quor_Project_Tactical_System::AllocateStaticArrays()
{
	// Freeing first keeps a repeated call from leaking the old arrays, and also resets the count.
	DeleteStaticArrays();
	s_puTargetsBeingAttacked = new u32[kiMaxTargetsBeingAttacked]();
	s_pfBeingAttackedTimers = new f32[kiMaxTargetsBeingAttacked]();
}

void Quor_Project_Tactical_System::DeleteStaticArrays()
{
	delete[] s_puTargetsBeingAttacked;
	delete[] s_pfBeingAttackedTimers;
	s_puTargetsBeingAttacked = nullptr;
	s_pfBeingAttackedTimers = nullptr;
	s_iNumTargetGuids = 0;
}

void Quor_Project_Tactical_System::RegisterTargetBeingAttacked(u32 uTargetGuid, f32 fSeconds)
{
	if (!s_puTargetsBeingAttacked)
		return;
	// Searching before adding keeps one entry per GUID, which UnregisterTargetBeingAttacked relies
	// on when it stops at the first match.
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
	{
		if (s_puTargetsBeingAttacked[i] == uTargetGuid)
		{
			s_pfBeingAttackedTimers[i] = fSeconds;
			return;
		}
	}
	if (s_iNumTargetGuids >= kiMaxTargetsBeingAttacked)
		return;
	s_puTargetsBeingAttacked[s_iNumTargetGuids] = uTargetGuid;
	s_pfBeingAttackedTimers[s_iNumTargetGuids] = fSeconds;
	++s_iNumTargetGuids;
}

void Quor_Project_Tactical_System::UnregisterTargetBeingAttacked(u32 uTargetGuid)
{
	if (!s_puTargetsBeingAttacked)
		return;
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
	{
		if (s_puTargetsBeingAttacked[i] != uTargetGuid)
			continue;
		// GUID and timer move together, because an index must mean the same target in both arrays;
		// the order of the rest is kept.
		for (s32 j = i + 1; j < s_iNumTargetGuids; ++j)
		{
			s_puTargetsBeingAttacked[j - 1] = s_puTargetsBeingAttacked[j];
			s_pfBeingAttackedTimers[j - 1] = s_pfBeingAttackedTimers[j];
		}
		--s_iNumTargetGuids;
		return;
	}
}

bool Quor_Project_Tactical_System::IsTargetBeingAttacked(u32 uTargetGuid)
{
	if (!s_puTargetsBeingAttacked)
		return false;
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
		if (s_puTargetsBeingAttacked[i] == uTargetGuid)
			return true;
	return false;
}

// Entries are compacted as they expire, so every entry left is counted down once per call.
void Quor_Project_Tactical_System::UpdateTargetBeingAttackedTimers()
{
	if (!s_puTargetsBeingAttacked)
		return;
	s32 iKept = 0;
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
	{
		const f32 fLeft = s_pfBeingAttackedTimers[i] - Kelvo_Timers::s_fGameTime;
		// An entry at exactly 0 stays for one more call: 1.0 s with 0.5 s frames goes to 0.5, then
		// 0.0, and leaves on the third.
		if (fLeft < 0.0f)
			continue;
		// iKept never passes i, so no entry is overwritten before it has been read.
		s_puTargetsBeingAttacked[iKept] = s_puTargetsBeingAttacked[i];
		s_pfBeingAttackedTimers[iKept] = fLeft;
		++iKept;
	}
	s_iNumTargetGuids = iKept;
}
