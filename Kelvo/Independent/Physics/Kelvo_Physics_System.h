#pragma once
// The physics world: the world's gravity and step length, the time account that turns each frame's
// game time into whole steps of 0.02 s (at most four a frame), the step itself (ragdolls, vehicles,
// rest frames, force fields, the broadphase, the integration of every moving body, islands, up to
// five contact passes per island and the sleep checks), the placement and box tests that entities
// ask between steps, the debug display with its console names, and the small geometric primitives
// (ray against triangle, closest points of two lines, a sphere swept against a point, a segment and
// an edge) that the narrow phase and the bodies use. Everything runs on the main thread.
//
// The work is split by concern: Kelvo_Physics_System.cpp (start-up, reset, shutdown), _Update (the
// time account and the step), _Queries (placement and box tests), _Debug (the debug display and the
// console) and _Sweeps (the primitives).
//
// Conventions of the whole physics: +Y is down, so gravity is (0, 1, 0) with magnitude 10; one step
// is 0.02 s; contact normals point from the other shape towards the body being moved; swept tests
// measure time as the fraction of the step's displacement.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

class Kelvo_Collision_Object;
class Kelvo_Matrix_3x3;
class Kelvo_OBB;
class Kelvo_Physics_Island;
class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// _Update.cpp. Once per in-game frame: adds the frame's game time (nothing below 0.00001 s) to the
	// account and runs the steps owed, timed in profile slot 3 "Physics".
	static void Update();
	// The steps owed: at most four, time beyond that dropped; called only by Update.
	static void UpdateThread();

	// _Queries.cpp. True when the collision object placed at the position and orientation touches
	// nothing tested: world faces (those sharing a bit with usFlagsOfPolysToIgnore left out, and
	// unless usFlagsOfPolysToTestFor is 0xFFFF only those sharing a bit with it), and with the consider
	// flags the static and the moving bodies other than the one with iHandleOfObjectToIgnore.
	static bool CanPlaceObjectAt(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
								 const Kelvo_Collision_Object& xCollisionObject, u16 usFlagsOfPolysToIgnore,
								 int iHandleOfObjectToIgnore, u16 usFlagsOfPolysToTestFor, bool bConsiderStaticObjects,
								 bool bConsiderDynamicObjects);
	static bool DoesOBBIntersectStaticObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore);
	static bool DoesOBBIntersectDynamicObjects(const Kelvo_OBB& xOBB, int iHandleOfObjectToIgnore);

	// _Debug.cpp. While "Physics.Render" is on: the ragdolls, the bodies with their counts per kind
	// (each kind's bodies drawn before its count line), the vehicles and the force fields.
	static void DebuggingRender();
	// "Physics.WakeAllObjects": wakes every dynamic body.
	static bool ConsoleCmd_WakeAllObjects(bool bHelp);

	static f32 GetGravityScalar() { return kfGravityScalar; }
	static const Kelvo_AVector3& GetGravityDirection() { return s_xGravityDirection; }
	// The length of one step in seconds.
	static f32 GetTimeSlice() { return s_fPhysicsTime; }
	// The static-object hash is rebuilt before the next step.
	static void NotifyOfChangeToStaticObjects() { s_bStaticObjectsChanged = true; }

	// Ray from xOrigin along xDirection against the triangle V0 V1 V2, from either side. False when
	// the ray runs parallel to the plane (|det| < 0.00001) or misses the triangle; otherwise
	// bFacingToward tells whether the ray meets the side (V1 - V0) x (V2 - V0) points to, and
	// fDistance is the ray parameter in lengths of xDirection (negative behind the origin: the caller
	// bounds it). Edges and corners count. Inline: the contact tests call it for every corner.
	static constexpr f32 kfRayParallelTolerance = 0.00001f;
	static bool RayIntersectsTri(const Kelvo_AVector3& xOrigin, const Kelvo_AVector3& xDirection,
								 const Kelvo_AVector3& V0, const Kelvo_AVector3& V1, const Kelvo_AVector3& V2,
								 bool& bFacingToward, f32& fDistance)
	{
		const f32 t =
			Kelvo_Maths::RayIntersectsTri(xOrigin, xDirection, V0, V1, V2, bFacingToward, kfRayParallelTolerance);
		if (t == Kelvo_Maths::kfRayMiss)
			return false;
		fDistance = t;
		return true;
	}

	// The parameters s and t of the closest points A0 + s (A1 - A0) and B0 + t (B1 - B0) of two lines.
	// False (outputs untouched) for lines too near parallel (a c - b^2 <= 0.00001); otherwise both are
	// written and the answer is true only when both lie strictly inside (0, 1).
	static bool SmallestVectorBetweenTwoLines(const Kelvo_AVector3& A0, const Kelvo_AVector3& A1,
											  const Kelvo_AVector3& B0, const Kelvo_AVector3& B1, f32& s, f32& t);

	// A sphere of radius fSphereRadius moving from xSphereStart by xSphereDir. A hit at a fraction
	// lambda of the motion within [0, fAllowedSphereMovement] lowers the allowed movement to lambda and
	// sets the collision point. A sphere that already contains the point finds nothing.
	static bool SweptSphereVsPoint(f32 fSphereRadius, const Kelvo_AVector3& xSphereStart,
								   const Kelvo_AVector3& xSphereDir, const Kelvo_AVector3& xPoint,
								   Kelvo_AVector3& xCollisionPoint, f32& fAllowedSphereMovement);
	// The same against the inside of the segment xLineStart..xLineEnd (not its ends): the first
	// fraction in [0, 1] at which the sphere touches the segment sets the allowed movement (whatever
	// it was) and the collision point, the foot on the segment.
	static bool SweptSphereVsLineSegment(f32 fSphereRadius, const Kelvo_AVector3& xSphereStart,
										 const Kelvo_AVector3& xSphereDir, const Kelvo_AVector3& xLineStart,
										 const Kelvo_AVector3& xLineEnd, Kelvo_AVector3& xCollisionPoint,
										 f32& fAllowedSphereMovement);
	// The segment and both its ends: the allowed movement starts at 1 and ends at the earliest touch.
	static bool SweptSphereVsEdge(f32 fSphereRadius, const Kelvo_AVector3& xSphereStart,
								  const Kelvo_AVector3& xSphereDir, const Kelvo_AVector3& xLineStart,
								  const Kelvo_AVector3& xLineEnd, Kelvo_AVector3& xCollisionPoint,
								  f32& fAllowedSphereMovement);

	static constexpr f32 kfGravityScalar = 10.0f;
	static constexpr f32 kfDefaultTimeSlice = 0.02f;

	static constexpr u32 kuMaxStepsPerFrame = 4;
	static constexpr u32 kuMaxPassesPerIsland = 5;
	static constexpr u32 kuProfileSlot = 3;

	static Kelvo_AVector3 s_xGravityDirection; // unit, (0, 1, 0)
	static f32 s_fPhysicsTime;				   // seconds per step
	static f32 s_fTimeCorrectionScale;		   // always 1; the ragdolls read it
	// Steps run since the last Initialise or Reset; pairings stamp themselves with it.
	static u32 s_uPhysicsUpdateCount;
	// True while the first step of a frame runs; bodies roll their per-frame flags over only then.
	static bool s_bFirstUpdateThisFrame;
	// The static-object hash must be rebuilt before the next step; true after Initialise and Reset.
	static bool s_bStaticObjectsChanged;
	static bool s_bDisplayDebugInfo;		  // "Physics.Render"
	static bool s_bDisplayDebugEnvCaches;	  // "Physics.RenderEnvCaches"
	static bool s_bDisplayDebugBroadphaseBBs; // "Physics.RenderBroadphaseBBs"
	// Some contact loops run in vector lanes (the same operations in the same order as their plain
	// forms, so the same values). Off, the plain loops run: tests hold the lanes to them.
	static bool s_bVectorLanes;

private:
	// The phases of one step, in order.
	static void Step();
	static void RebuildStaticBroadphase();
	static void PrepareExternallyControlledBodies();
	static void IntegrateDynamicBodies();
	static void IntegrateActor(Kelvo_Physics_RigidBodyInstance* pxBody);
	static void IntegrateRigidBody(Kelvo_Physics_RigidBodyInstance* pxBody);
	static void BuildIslands();
	static void SolveIsland(Kelvo_Physics_Island* pxIsland);
	static bool RunIslandPass(Kelvo_Physics_Island* pxIsland);
	static void RegisterConsoleNames();
};

// Seconds of game time not yet stepped.
extern f32 g_fTimeLeft;
// The gravity displacement of one step, for the ragdolls.
extern Kelvo_AVector3 g_xRagdollForceEffect;
