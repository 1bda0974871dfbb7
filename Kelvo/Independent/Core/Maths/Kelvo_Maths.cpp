#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

#include <cmath>

namespace
{
const f32 kfPi = 3.14159265f;
// The wrapping period as the engine has always stored it; a shade above the true 2pi.
const f32 kfTwoPi = 6.28319f;
} // namespace

void Kelvo_Maths::GetNearestPointOnLineSegment(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b,
												const Kelvo_Vector_3& p, Kelvo_Vector_3& xOut)
{
	Kelvo_Vector_3 d = b - a;
	f32 fLengthSquared = d.MagnitudeSquared();
	f32 t = 0.0f;
	if (fLengthSquared > 0.0f)
		t = ClampToRange(((p - a) * d) / fLengthSquared, 0.0f, 1.0f);
	xOut = a + d * t;
}

void Kelvo_Maths::GetNearestPointOnLineSegment(const Kelvo_AVector3& a, const Kelvo_AVector3& b,
												const Kelvo_AVector3& p, Kelvo_AVector3& xOut)
{
	Kelvo_Vector_3 xNearest;
	GetNearestPointOnLineSegment(a.ToVector3(), b.ToVector3(), p.ToVector3(), xNearest);
	xOut = Kelvo_AVector3(xNearest);
}

void Kelvo_Maths::OrientationFromDirection(Kelvo_Matrix_3x3& xOut, const Kelvo_Vector_3& d)
{
	Kelvo_Vector_3 xForward = d;
	xForward.Normalise();
	// The side axis is the horizontal square to the facing; a vertical (or zero) facing has no
	// horizontal part, so a fixed side along world X is taken.
	Kelvo_Vector_3 xSide;
	if (xForward.x == 0.0f && xForward.z == 0.0f)
		xSide.Set(-xForward.y, 0.0f, 0.0f);
	else
		xSide.Set(xForward.z, 0.0f, -xForward.x);
	xSide.Normalise();
	Kelvo_Vector_3 xDown = (-xSide) ^ xForward;
	xOut.SetColumn1(xSide);
	xOut.SetColumn2(xDown);
	xOut.SetColumn3(xForward);
}

f32 Kelvo_Maths::RadiansToZeroCentredRange(f32 fRadians)
{
	f32 r = std::fmod(fRadians, kfTwoPi);
	if (r < -kfPi)
		r += kfTwoPi;
	if (r >= kfPi)
		r -= kfTwoPi;
	return r;
}

f32 Kelvo_Maths::RadiansToZeroMinimumRange(f32 fRadians)
{
	f32 r = std::fmod(fRadians, kfTwoPi);
	// Both tests in turn: a tiny negative remainder plus 2pi rounds to 2pi itself.
	if (r < 0.0f)
		r += kfTwoPi;
	if (r >= kfTwoPi)
		r -= kfTwoPi;
	return r;
}
