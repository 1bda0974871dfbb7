#pragma once
// The engine's maths helpers and constants over the maths types (vectors, matrices, Euler angles,
// quaternions, boxes). The world's axes and the matrix conventions are in Kelvo_WorldAxes.h: +Y is
// down, an orientation's columns are the local axes (right, down, forward), v * M means M.v.
//
// Everything is single precision. Lengths compare with exactly 0 and never with an epsilon: a zero
// vector is left as it is by normalising, and the degenerate inputs of each helper have a defined
// answer. The constants are constant-initialised, so they are valid in every static initialiser.
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix4x4.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_IntVector_2.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"

class Kelvo_Bounding_Box;

class Kelvo_Maths
{
public:
	static constexpr Kelvo_Vector_2 ZeroVector2{0.0f, 0.0f};
	static constexpr Kelvo_IntVector_2 ZeroIntVector2{0, 0};
	static constexpr Kelvo_Vector_3 ZeroVector3{0.0f, 0.0f, 0.0f};
	static constexpr Kelvo_Euler_3 ZeroEuler3{0.0f, 0.0f, 0.0f};
	static constexpr Kelvo_AVector3 ZeroAVector3{0.0f, 0.0f, 0.0f};
	static constexpr Kelvo_AVector4 ZeroAVector4W0{0.0f, 0.0f, 0.0f, 0.0f};
	static constexpr Kelvo_AVector4 ZeroAVector4W1{0.0f, 0.0f, 0.0f, 1.0f};
	static constexpr Kelvo_Matrix_3x3 IdentityMatrix3x3{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	static constexpr Kelvo_AMatrix3x3 IdentityAMatrix3x3{
		{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
	static constexpr Kelvo_AMatrix4x4 IdentityAMatrix4x4{
		{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
	static constexpr Kelvo_Quat IdentityQuat{0.0f, 0.0f, 0.0f, 1.0f};

	static f32 DegToRad(f32 fDegrees) { return fDegrees * 0.0174533f; }

	// 1 for a > 0, -1 for a < 0, otherwise 0.
	static f32 Sign(f32 a) { return a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f); }
	template <typename T> static T Abs(T a) { return a < T(0) ? -a : a; }
	template <typename T> static T Min(T a, T b) { return a < b ? a : b; }
	template <typename T> static T Max(T a, T b) { return a > b ? a : b; }
	// lo when v < lo, else hi when v > hi, else v.
	template <typename T> static T ClampToRange(const T& v, const T& lo, const T& hi)
	{
		return v < lo ? lo : (v > hi ? hi : v);
	}

	static f32 ArcTangent(f32 y, f32 x) { return __builtin_atan2f(y, x); }
	static f32 ArcSine(f32 f) { return __builtin_asinf(f); }
	static f32 Sine(f32 fRadians) { return __builtin_sinf(fRadians); }
	static f32 Cosine(f32 fRadians) { return __builtin_cosf(fRadians); }
	static f32 Sqrt(f32 f) { return __builtin_sqrtf(f); }

	// The point of the segment a..b nearest to p; a zero-length segment gives a.
	static void GetNearestPointOnLineSegment(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b, const Kelvo_Vector_3& p,
											 Kelvo_Vector_3& xOut);
	static void GetNearestPointOnLineSegment(const Kelvo_AVector3& a, const Kelvo_AVector3& b, const Kelvo_AVector3& p,
											 Kelvo_AVector3& xOut);

	// An orientation whose local Z axis (column 3) is the direction d scaled to unit length, with no
	// roll: local X lies in the horizontal plane and X x Y = Z. A vertical direction takes local X
	// along -d.y on the world X axis; a zero direction gives the all-zero matrix.
	static void OrientationFromDirection(Kelvo_Matrix_3x3& xOut, const Kelvo_Vector_3& d);

	// Ray primitives of the line-of-sight tests (Kelvo_Maths_Rays.cpp). The ray starts at alpha and runs
	// along the unit direction beta, so distances are in metres.
	//
	// Sphere: true when the ray meets the sphere. With a distance pointer, *pfFirstIntersectDist gets
	// the entry distance from an outside origin; from inside (or on) the sphere the exit distance when
	// bTreatAsHollow, else 0. A sphere behind an outside origin is missed.
	static bool RayIntersectsSphere(const Kelvo_Vector_3& alpha, const Kelvo_Vector_3& beta, const Kelvo_Vector_3& xCentre,
									f32 fRadius, f32* pfFirstIntersectDist, bool bTreatAsHollow);
	// Triangle T0 T1 T2 (Moller-Trumbore): the ray parameter of the hit, or kfRayMiss. The parameter
	// may be negative (the triangle lies behind the origin); callers reject that themselves. Edges and
	// corners count. bFacingToward tells whether the ray meets the side that (T1 - T0) x (T2 - T0)
	// points to. A ray whose determinant lies within fParallelTolerance of 0 runs parallel to the
	// plane and misses (line of sight uses 1e-7; the physics sweeps 0.00001). The two vector forms
	// give identical results. Inline (below the class), as the physics' contact tests call it often.
	static constexpr f32 kfRayParallelTolerance = 1e-7f;
	static f32 RayIntersectsTri(const Kelvo_Vector_3& alpha, const Kelvo_Vector_3& beta, const Kelvo_Vector_3& T0,
								const Kelvo_Vector_3& T1, const Kelvo_Vector_3& T2, bool& bFacingToward,
								f32 fParallelTolerance = kfRayParallelTolerance);
	static f32 RayIntersectsTri(const Kelvo_AVector3& alpha, const Kelvo_AVector3& beta, const Kelvo_AVector3& T0,
								const Kelvo_AVector3& T1, const Kelvo_AVector3& T2, bool& bFacingToward,
								f32 fParallelTolerance = kfRayParallelTolerance);
	// Axis-aligned box, faces included. From inside: distance 0, the origin as intersection, inside set
	// and the reversed direction as normal. From outside: the entry plane is the axis of the largest
	// slab parameter, its outward face normal is reported. No maximum distance applies. Every output
	// pointer may be null.
	static bool RayIntersectsBoundingBox(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection,
										 const Kelvo_Bounding_Box& xBox, f32* pfDistance, Kelvo_Vector_3* pxIntersection,
										 bool* pbInside, Kelvo_Vector_3* pxNormal);
	static constexpr f32 kfRayMiss = 1e30f;

	// The angle wrapped into [-pi, pi) and into [0, 2pi).
	static f32 RadiansToZeroCentredRange(f32 fRadians);
	static f32 RadiansToZeroMinimumRange(f32 fRadians);
};

inline f32 Kelvo_Maths::RayIntersectsTri(const Kelvo_Vector_3& alpha, const Kelvo_Vector_3& beta, const Kelvo_Vector_3& T0,
										 const Kelvo_Vector_3& T1, const Kelvo_Vector_3& T2, bool& bFacingToward,
										 f32 fParallelTolerance)
{
	const Kelvo_Vector_3 e1 = T1 - T0;
	const Kelvo_Vector_3 e2 = T2 - T0;
	const Kelvo_Vector_3 p = beta ^ e2;
	const f32 a = e1 * p;
	if (a > -fParallelTolerance && a < fParallelTolerance)
		return kfRayMiss;
	const f32 f = 1.0f / a;
	const Kelvo_Vector_3 s = alpha - T0;
	const f32 u = f * (s * p);
	if (u < 0.0f || u > 1.0f)
		return kfRayMiss;
	const Kelvo_Vector_3 q = s ^ e1;
	const f32 v = f * (beta * q);
	if (v < 0.0f || u + v > 1.0f)
		return kfRayMiss;
	bFacingToward = f >= 0.0f;
	return f * (e2 * q);
}

// The physics vector holds the same three floats: one computation serves both forms, so that their
// results are identical.
inline f32 Kelvo_Maths::RayIntersectsTri(const Kelvo_AVector3& alpha, const Kelvo_AVector3& beta, const Kelvo_AVector3& T0,
										 const Kelvo_AVector3& T1, const Kelvo_AVector3& T2, bool& bFacingToward,
										 f32 fParallelTolerance)
{
	return RayIntersectsTri(alpha.ToVector3(), beta.ToVector3(), T0.ToVector3(), T1.ToVector3(), T2.ToVector3(),
							bFacingToward, fParallelTolerance);
}
