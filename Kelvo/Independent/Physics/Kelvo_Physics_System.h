#pragma once
// The physics world: the world's gravity and step length, the flags that the fixed-step update and
// the bodies share, and the small geometric primitives (ray against triangle, closest points of two
// lines, a sphere swept against a point, a segment and an edge) that the narrow phase and the
// bodies use. Everything runs on the main thread.
//
// Conventions of the whole physics: +Y is down, so gravity is (0, 1, 0) with magnitude 10; one step
// is 0.02 s; contact normals point from the other shape towards the body being moved; swept tests
// measure time as the fraction of the step's displacement.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Physics_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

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
	// bounds it). Edges and corners count.
	static bool RayIntersectsTri(const Kelvo_AVector3& xOrigin, const Kelvo_AVector3& xDirection,
								 const Kelvo_AVector3& V0, const Kelvo_AVector3& V1, const Kelvo_AVector3& V2,
								 bool& bFacingToward, f32& fDistance);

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

	static Kelvo_AVector3 s_xGravityDirection; // unit, (0, 1, 0)
	static f32 s_fPhysicsTime;				   // seconds per step
	// True while the first step of a frame runs; bodies roll their per-frame flags over only then.
	static bool s_bFirstUpdateThisFrame;
	// The static-object hash must be rebuilt before the next step; true after Initialise and Reset.
	static bool s_bStaticObjectsChanged;
};
