#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

namespace
{
// Above this cosine the two rotations are so close that sin(theta) loses its precision, and the
// plain linear weights are used.
const f32 kfSlerpLinearCosine = 0.99945068359375f;
} // namespace

void Kelvo_Quat::FromRotation(f32 fAngle, const Kelvo_Vector_3& xAxis)
{
	f32 fSin = std::sin(fAngle * 0.5f);
	*this = Kelvo_Quat(xAxis.x * fSin, xAxis.y * fSin, xAxis.z * fSin, std::cos(fAngle * 0.5f));
}

f32 Kelvo_Quat::ToRotation(Kelvo_Vector_3& xAxis) const
{
	xAxis.Set(x, y, z);
	f32 fSinHalfAngle = xAxis.Normalise();
	if (fSinHalfAngle == 0.0f)
	{
		xAxis.Set(0.0f, 1.0f, 0.0f);
		return 0.0f;
	}
	if (w == 0.0f)
		return 0.0f;
	// A unit quaternion's rounding can put |u| a little above 1, where asin has no value.
	if (fSinHalfAngle > 1.0f)
		fSinHalfAngle = 1.0f;
	f32 fAngle = 2.0f * std::asin(fSinHalfAngle);
	return w > 0.0f ? fAngle : -fAngle;
}

void Kelvo_Quat::FromEuler(const Kelvo_Euler_3& e)
{
	f32 cx = std::cos(e.x * 0.5f), sx = std::sin(e.x * 0.5f);
	f32 cy = std::cos(e.y * 0.5f), sy = std::sin(e.y * 0.5f);
	f32 cz = std::cos(e.z * 0.5f), sz = std::sin(e.z * 0.5f);
	x = cz * sx * cy + sz * cx * sy;
	y = cz * cx * sy - sz * sx * cy;
	z = sz * cx * cy - cz * sx * sy;
	w = cz * cx * cy + sz * sx * sy;
}

void Kelvo_Quat::FromMatrix(const Kelvo_Matrix_3x3& m)
{
	f32 fTrace = m.e11 + m.e22 + m.e33;
	if (fTrace > 0.0f)
	{
		f32 r = std::sqrt(fTrace + 1.0f);
		f32 s = 0.5f / r;
		*this = Kelvo_Quat((m.e32 - m.e23) * s, (m.e13 - m.e31) * s, (m.e21 - m.e12) * s, r * 0.5f);
		return;
	}
	// Work from the largest diagonal element (ties keep the earlier one), where r is best conditioned.
	int i = 0;
	if (m.Element[1][1] > m.Element[i][i])
		i = 1;
	if (m.Element[2][2] > m.Element[i][i])
		i = 2;
	int j = (i + 1) % 3, k = (j + 1) % 3;
	const f32(&e)[3][3] = m.Element;
	f32 r = std::sqrt(e[i][i] - (e[j][j] + e[k][k]) + 1.0f);
	f32 s = 0.5f / r;
	f32 afVector[3];
	afVector[i] = r * 0.5f;
	afVector[j] = (e[j][i] + e[i][j]) * s;
	afVector[k] = (e[k][i] + e[i][k]) * s;
	*this = Kelvo_Quat(afVector[0], afVector[1], afVector[2], (e[k][j] - e[j][k]) * s);
}

void Kelvo_Quat::FromMatrix(const Kelvo_AMatrix3x3& m)
{
	Kelvo_Matrix_3x3 xRows;
	m.ToMat3(xRows);
	FromMatrix(xRows);
}

void Kelvo_Quat::ToMatrix(Kelvo_Matrix_3x3& xOut) const
{
	f32 xx = x * x, yy = y * y, zz = z * z;
	f32 xy = x * y, xz = x * z, yz = y * z;
	f32 wx = w * x, wy = w * y, wz = w * z;
	xOut = Kelvo_Matrix_3x3(1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz), 2.0f * (xz + wy), 2.0f * (xy + wz),
							1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx), 2.0f * (xz - wy), 2.0f * (yz + wx),
							1.0f - 2.0f * (xx + yy));
}

void Kelvo_Quat::ToMatrix(Kelvo_AMatrix3x3& xOut) const
{
	Kelvo_Matrix_3x3 xRows;
	ToMatrix(xRows);
	xOut.FromMat3(xRows);
}

void Kelvo_Quat::Slerp(const Kelvo_Quat& a, const Kelvo_Quat& b, f32 t)
{
	// The shorter arc: when the two lie more than a quarter turn apart in quaternion space, b's
	// negation (the same rotation) is used.
	f32 fCos = a.Dot(b);
	f32 fSignB = 1.0f;
	if (fCos <= 0.0f)
	{
		fCos = -fCos;
		fSignB = -1.0f;
	}
	f32 fWeightA = 1.0f - t, fWeightB = t;
	if (fCos < kfSlerpLinearCosine)
	{
		f32 fTheta = std::acos(fCos);
		f32 fInvSin = 1.0f / std::sin(fTheta);
		fWeightA = std::sin((1.0f - t) * fTheta) * fInvSin;
		fWeightB = std::sin(t * fTheta) * fInvSin;
	}
	*this = a * fWeightA + b * (fWeightB * fSignB);
	Normalise();
}

void Kelvo_Quat::RotationFromAToB(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b)
{
	f32 fCos = a * b;
	// Opposite vectors have no single shortest rotation: take a half turn about a horizontal axis
	// square to a (or about X when a is near vertical). A cosine rounded below -1 is opposite too;
	// the general formula would give the identity there.
	if (fCos <= -1.0f)
	{
		if (std::fabs(a.y) > 0.999f)
			*this = Kelvo_Quat(-a.y, 0.0f, 0.0f, 0.0f);
		else
			*this = Kelvo_Quat(a.z, 0.0f, -a.x, 0.0f);
	}
	else
	{
		Kelvo_Vector_3 u = a ^ b;
		*this = Kelvo_Quat(u.x, u.y, u.z, 1.0f + fCos);
	}
	Normalise();
}
