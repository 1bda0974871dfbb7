#pragma once
// The tactical layer of a game brain, one per brain: it turns the brain's character and will steer it
// round other characters. Here the turning (yaw only, at most 2 pi x rate x time slice radians a call;
// a negative rate sets the orientation at once), the switch for steering round characters (the top
// bit of m_uFlags), a steering that changes nothing yet, and the record (a version word, 0). Also the
// constants the actors and the damage rules read, and the route and target timings the behaviours use.
// For all brains together it holds the targets being attacked in melee (at most ten, each with a
// countdown in seconds that the AI system runs down every frame), so that attackers take turns.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;
class Kelvo_Euler_3;
class Kelvo_Matrix_3x3;
class Kelvo_Vector_3;
class Quor_Project_Brain;

class Quor_Project_Tactical_System
{
public:
	static constexpr f32 s_fBlockingTime = 2.0f;
	static constexpr f32 s_fMeleeRange = 2.0f;
	static constexpr f32 s_fMeleeHeight = 2.0f;
	static constexpr f32 s_fMeleeAttackAngle = 0.785398f;
	static constexpr f32 s_fMeleeAttackCosAngle = 0.707f;

	static f32 s_fRouteRefreshDistance;
	static f32 s_fUnableToMoveDuration;
	static f32 s_fDefaultReachedTargetRange;
	static f32 s_fLadderPositionThreshold;
	static f32 s_fJumpPositionThreshold;
	static f32 s_fSwitchTargetTime;

	static constexpr s32 kiMaxTargetsBeingAttacked = 10;

	// Empty the registry of targets being attacked (start-up and shutdown of the AI system).
	static void AllocateStaticArrays();
	static void DeleteStaticArrays();
	// Holds the target for fSeconds (a target already held gets the new countdown). With every entry
	// taken a new target is not held and so counts as not being attacked.
	static void RegisterTargetBeingAttacked(u32 uTargetGuid, f32 fSeconds);
	static void UnregisterTargetBeingAttacked(u32 uTargetGuid);
	static bool IsTargetBeingAttacked(u32 uTargetGuid);
	// Every entry counts down by the frame's game time; one whose countdown falls below 0 leaves.
	static void UpdateTargetBeingAttackedTimers();

	static u32 s_auTargetsBeingAttacked[kiMaxTargetsBeingAttacked];
	static f32 s_afBeingAttackedTimers[kiMaxTargetsBeingAttacked];
	static s32 s_iNumTargetGuids;

	static constexpr u32 kuUseCharAvoid = 0x80000000u; // m_uFlags
	static constexpr s32 kiRecordVersion = 0;

	explicit Quor_Project_Tactical_System(Quor_Project_Brain* pxBrain) : m_pxBrain(pxBrain) {}

	void PerFrameUpdate(float) {}
	// Whether it changed the velocity; the steering comes with the avoidance, until then never.
	bool AddAvoidanceSteering(Kelvo_Vector_3&, bool) { return false; }
	// Towards the heading of the direction, pitch and roll zero.
	void RotateToDirection(const Kelvo_Vector_3& xDirection, f32 fTimeslice, f32 fRotationsPerSec);
	void RotateToOrientation(const Kelvo_Matrix_3x3& xOrientation, f32 fTimeslice, f32 fRotationsPerSec);
	void RotateToOrientation(const Kelvo_Euler_3& xOrientation, f32 fTimeslice, f32 fRotationsPerSec);

	bool UseCharAvoid() const { return (m_uFlags & kuUseCharAvoid) != 0; }
	void SetUseCharAvoid(bool bSet) { m_uFlags = bSet ? m_uFlags | kuUseCharAvoid : m_uFlags & ~kuUseCharAvoid; }

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	Quor_Project_Brain* m_pxBrain;
	u32 m_uFlags = 0;
};
