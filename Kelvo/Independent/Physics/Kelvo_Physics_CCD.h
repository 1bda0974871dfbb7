#pragma once
// The narrow phase's tests for one pair of shapes: whether they touch, when a moving box first
// touches a box or a triangle during a step, how deep a box overlaps a triangle or a sphere and along
// which axis to push it out, and the contact points that follow a hit. A class of static operations
// only; nothing allocates and nothing is kept between calls.
//
// The box tests are separating-axis tests over one projection scheme: a box projects onto a unit
// axis n to the interval centre n.c and half width sum(h_i |n.col_i|), a triangle to the middle and
// half spread of its corners' projections. Axes shorter than 0.001 (squared, before scaling) are
// skipped; each axis is turned to point from the other shape towards box A and scaled to unit length.
// Normals therefore point from the other shape (box B, the triangle, the sphere) towards box A:
// pushing A along the normal separates it. Swept tests measure time as the fraction of the
// displacement d over the step, 0 at its start and 1 at its end.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_OBB;
class Kelvo_Physics_Tri;

class Kelvo_Physics_CCD
{
public:
	// The triangle sweep's answer for no hit within the step, and for a box that starts overlapping.
	static constexpr f32 kfNoHit = 2.0f;
	static constexpr f32 kfStartsInside = -1.0f;
	static constexpr u32 kuBoxTriAxes = 13;
	static constexpr u32 kuBoxBoxAxes = 15;
	// Room a caller gives each contact-point array.
	static constexpr u32 kuMaxContactPoints = 8;

	// Box A moving by d against the standing box B. True when A touches B earlier than fTime (callers
	// start it at 1, or at an earlier hit's time, so that a sequence of calls keeps the earliest); then
	// fTime (possibly down to -0.0001, unclamped) and the unit normal are written. Boxes that overlap at
	// the start answer false with bIgnoreInitialOverlap, else time 0 and the normal against d.
	static bool FindTimeOfIntersection_SweptOBBVsOBB(const Kelvo_OBB& xA, const Kelvo_OBB& xB,
													 const Kelvo_AVector3& d, f32& fTime, Kelvo_AVector3& xNormal,
													 bool bIgnoreInitialOverlap);
	// The box moving by d against the triangle: the time of impact in [0, 1), kfNoHit, or
	// kfStartsInside. uLastSeparatingAxis (below 13) is the caller's memory of the axis that separated
	// the pair last time: the walk starts there and an early stop writes the separating axis back.
	// bHitEdge tells whether the hit normal is not the face's own. With bFrontFacesOnly a box moving
	// parallel to the face or away from its front gets kfNoHit.
	static f32 FindTimeOfIntersection_SweptOBBVsTri(const Kelvo_OBB& xBox, const Kelvo_AVector3& d,
													const Kelvo_Physics_Tri& xTri, Kelvo_AVector3& xNormal,
													u32& uLastSeparatingAxis, bool& bHitEdge, bool bFrontFacesOnly);
	// True when the box overlaps the triangle; then the smallest overlap of the axes and that axis
	// (from the triangle towards the box) are written.
	static bool DoesOBBIntersectTri(const Kelvo_OBB& xBox, const Kelvo_Physics_Tri& xTri, f32& fPenetration,
									Kelvo_AVector3& xNormal);
	// True when the box overlaps the sphere; the normal points from the sphere into the box (the box
	// is pushed along it). A centre outside the box pushes along the line to the nearest box point; a
	// centre inside pushes out through the nearest face, and a centre on that face pair's middle
	// plane through the face on the axis's positive side.
	static bool DoesOBBIntersectSphere(const Kelvo_OBB& xBox, const Kelvo_AVector3& xSphereCentre, f32 fSphereRadius,
									   f32& fPenetration, Kelvo_AVector3& xNormal);

	// Contact points from the two boxes' support features along xAxis (from B towards A): entry i of
	// pxContactPointsForA lies on A, entry i of pxContactPointsForB is its partner on B. Returns the
	// number of pairs (at most 8).
	static u32 FindContactPointsFromSupportFeatures(Kelvo_AVector3* pxContactPointsForA,
													Kelvo_AVector3* pxContactPointsForB, const Kelvo_OBB& xA,
													const Kelvo_OBB& xB, const Kelvo_AVector3& xAxis);
	// The same for a box and a triangle, xAxis from the triangle towards the box.
	static u32 FindContactPoints_OBBTri(Kelvo_AVector3* pxContactPointsForOBB, Kelvo_AVector3* pxContactPointsForTri,
										const Kelvo_OBB& xBox, const Kelvo_Physics_Tri& xTri,
										const Kelvo_AVector3& xAxis);
	// True when the sphere reaches the triangle from its front (or its plane): penetration is the
	// radius less the distance to the nearest point, the axis the unit vector from that point to the
	// centre (zero for a centre on the triangle). On false the axis holds the unscaled vector from the
	// nearest point to the centre and the other outputs are untouched.
	static bool FindPenetration_SphereVsTri(const Kelvo_Physics_Tri& xTri, const Kelvo_AVector3& xSphereCentre,
											f32 fRadius, f32& fPenetration, Kelvo_AVector3& xPenetrationAxis,
											Kelvo_AVector3& xContactPoint);
	// The point of the triangle nearest P, by the region of the triangle's plane P projects into.
	// A triangle without area answers with the nearest point of its three sides.
	static void FindClosestPointOnTriangle(const Kelvo_AVector3& P, const Kelvo_AVector3& V0, const Kelvo_AVector3& V1,
										   const Kelvo_AVector3& V2, Kelvo_AVector3& xOut);
};
