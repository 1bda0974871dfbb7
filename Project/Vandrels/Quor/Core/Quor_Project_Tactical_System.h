#pragma once
// The tactical layer of a game brain, one per brain, between what the behaviours intend and how the
// character moves. It keeps the actors close to its character (rebuilt every 2 s: at most 16 living,
// active, not dazed, within 8 m), bends the character's velocity round the nearest of them that is in
// the way (with a short probe 1 m ahead against the waypoints and the other characters), and turns the
// character towards a direction or orientation at a limited rate (yaw only; a negative rate sets the
// whole orientation at once). Its record is a version word, 0, and nothing else: none of its state
// is saved.
//
// m_uFlags, from the most significant bit: steer round characters, the last probe's ray was clear,
// its point lay in a waypoint, the last side that passed was clockwise.
//
// For all brains together it holds the targets being attacked in melee (at most ten, each with a
// countdown in seconds that the AI system runs down every frame), so that attackers take turns, and
// the melee constants the actors and the damage rules read.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Chunk_Stream;
class Kelvo_Euler_3;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Matrix_3x3;
class Quor_Project_Brain;

class Quor_Project_Tactical_System
{
public:
	static constexpr f32 s_fMeleeAttackAngle = 0.785398f;
	static constexpr f32 s_fMeleeAttackCosAngle = 0.707f;
	static constexpr f32 s_fMeleeRange = 2.0f;
	static constexpr f32 s_fMeleeRangeSq = 4.0f;
	static constexpr f32 s_fMeleeHeight = 2.0f;
	static constexpr f32 s_fBlockingTime = 2.0f;
	static constexpr f32 s_fMobMeleePauseTime = 1.0f;

	static f32 s_fRouteRefreshDistance;
	static f32 s_fUnableToMoveDuration;
	static f32 s_fDefaultReachedTargetRange;
	static f32 s_fLadderPositionThreshold;
	static f32 s_fJumpPositionThreshold;
	static f32 s_fSwitchTargetTime;

	static constexpr s32 kiMaxTargetsBeingAttacked = 10;
	static constexpr s32 kiMaxCloseGuids = 16;
	static constexpr u32 kuNoGuid = 999;
	static constexpr f32 kfCacheUpdatePeriod = 2.0f;
	static constexpr f32 kfCloseRangeSq = 64.0f;
	static constexpr f32 kfAvoidRangeSq = 25.0f;
	static constexpr f32 kfMaxAvoidAngle = 1.25664f;
	static constexpr f32 kfProbeMoveSq = 2.0f;
	static constexpr f32 kfProbePassTime = 1.5f;
	static constexpr f32 kfProbeFailTime = 0.5f;

	// Makes both registry arrays, empty (arrays already made are made afresh); the AI system's start-up.
	static void AllocateStaticArrays();
	// Frees them and clears the pointers; every registry call is then a no-op.
	static void DeleteStaticArrays();
	// Holds the target for fSeconds (a target already held gets the new countdown). With every entry
	// taken a new target is not held and so counts as not being attacked.
	static void RegisterTargetBeingAttacked(u32 uTargetGuid, f32 fSeconds);
	// Removes the target's entry, the later entries moving down one place.
	static void UnregisterTargetBeingAttacked(u32 uTargetGuid);
	static bool IsTargetBeingAttacked(u32 uTargetGuid);
	// Every entry counts down by the frame's game time; one whose countdown falls below 0 leaves.
	static void UpdateTargetBeingAttackedTimers();

	static u32* s_puTargetsBeingAttacked;
	static f32* s_pfBeingAttackedTimers;
	static s32 s_iNumTargetGuids;

	// The line of sight against the entities that the probe uses; tests script it.
	typedef Kelvo_LOS_OutputData* (*EntityLineOfSightFn)(const Kelvo_LOS_InputData*);
	static EntityLineOfSightFn s_pfnTestAgainstEntities;

	// m_uFlags
	static constexpr u32 kuUseCharAvoid = 0x80000000u;
	static constexpr u32 kuLastLOSTestPassed = 0x40000000u;
	static constexpr u32 kuLastWaypointSpaceTestPassed = 0x20000000u;
	static constexpr u32 kuLastTurnDirClockwise = 0x10000000u;
	static constexpr s32 kiRecordVersion = 0;

	explicit Quor_Project_Tactical_System(Quor_Project_Brain* pxBrain);
	virtual ~Quor_Project_Tactical_System() = default;

	// Runs the cache's countdown (rebuilding it when run down) and the probe's.
	void PerFrameUpdate(float fTimeStep);
	// Turns the velocity about the vertical axis away from the nearest close actor in the way; whether
	// it turned it. Nothing while steering round characters is off. With bIgnoreMotion every close
	// actor within 5 m counts, whether or not the character closes in on it.
	bool AddAvoidanceSteering(Kelvo_Vector_3& rxVelocity, bool bIgnoreMotion);
	// The probe: the velocity turned by fAngle (clockwise: negated), 1 m ahead of the character, must lie
	// in a waypoint and a ray there, 0.5 m lower, must hit no entity. Keeps both results in m_uFlags.
	bool IsAvoidancePathOK(const Kelvo_Vector_3& xVelocity, bool bClockwise, f32 fAngle);
	void CacheClosestGuids();

	// Towards the heading of the direction, pitch and roll zero.
	void RotateToDirection(const Kelvo_Vector_3& xDirection, f32 fTimeStep, f32 fTurnsPerSecond) const;
	void RotateToOrientation(const Kelvo_Matrix_3x3& xOrientation, f32 fTimeStep, f32 fTurnsPerSecond) const;
	void RotateToOrientation(const Kelvo_Euler_3& xOrientation, f32 fTimeStep, f32 fTurnsPerSecond) const;

	bool UseCharAvoid() const { return HasFlag(kuUseCharAvoid); }
	void SetUseCharAvoid(bool bSet) { SetFlag(kuUseCharAvoid, bSet); }
	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
	void SetFlag(u32 uFlag, bool bSet) { m_uFlags = bSet ? m_uFlags | uFlag : m_uFlags & ~uFlag; }

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	Quor_Project_Brain* m_pxBrain; // not owned
	u32 m_uFlags = 0;
	f32 m_fCacheUpdateTimer = 0.0f;
	u32 m_auCloseGuids[kiMaxCloseGuids];
	s32 m_iNumCloseGuids = 0;
	Kelvo_Vector_3 m_xLastLOSTestActorPos{0.0f, 0.0f, 0.0f};
	f32 m_fAvoidanceTestTimer = 2.0f;
};
