#pragma once
// Rotations as unit quaternions (x, y, z, w): (x, y, z) the vector part u, w the scalar part. They
// rotate actively and match the matrices: ToMatrix gives the standard rotation matrix, and
// RotateVector(v) equals v * ToMatrix(). a * b is the Hamilton product, which rotates by b first and
// then by a; the inverse of a unit quaternion is its conjugate. Lengths compare with exactly 0: a
// zero quaternion is left as it is by Normalise. Plain value type: the default constructor leaves
// the components unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_AMatrix3x3;
class Kelvo_Euler_3;

class Kelvo_Quat
{
public:
	f32 x, y, z, w;

	Kelvo_Quat() = default;
	constexpr Kelvo_Quat(f32 fX, f32 fY, f32 fZ, f32 fW) : x(fX), y(fY), z(fZ), w(fW) {}
	explicit Kelvo_Quat(const Kelvo_Matrix_3x3& m) { FromMatrix(m); }

	bool operator==(const Kelvo_Quat&) const = default;
	Kelvo_Quat operator+(const Kelvo_Quat& q) const { return Kelvo_Quat(x + q.x, y + q.y, z + q.z, w + q.w); }
	Kelvo_Quat operator-() const { return Kelvo_Quat(-x, -y, -z, -w); }
	Kelvo_Quat operator*(f32 f) const { return Kelvo_Quat(x * f, y * f, z * f, w * f); }

	// Hamilton product: vector part u x b.u + w b.u + b.w u, scalar part w b.w - u.b.u.
	Kelvo_Quat operator*(const Kelvo_Quat& b) const
	{
		return Kelvo_Quat(y * b.z - z * b.y + w * b.x + b.w * x, z * b.x - x * b.z + w * b.y + b.w * y,
						  x * b.y - y * b.x + w * b.z + b.w * z, w * b.w - (x * b.x + y * b.y + z * b.z));
	}

	// Four-component dot product.
	f32 Dot(const Kelvo_Quat& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
	f32 Magnitude() const { return __builtin_sqrtf(Dot(*this)); }
	Kelvo_Quat Conjugate() const { return Kelvo_Quat(-x, -y, -z, w); }
	void Normalise()
	{
		f32 fMagnitude = Magnitude();
		if (fMagnitude != 0.0f)
			*this = *this * (1.0f / fMagnitude);
	}

	// (axis sin(angle/2), cos(angle/2)); the axis is taken as given, a unit axis is expected.
	void FromRotation(f32 fAngle, const Kelvo_Vector_3& xAxis);
	// Returns the rotation angle, 2 asin(|u|) with the sign of w (so 0 for w exactly 0), and writes
	// the unit axis; a vector part of exactly zero gives the axis (0, 1, 0) and angle 0.
	f32 ToRotation(Kelvo_Vector_3& xAxis) const;

	// The quaternion of Kelvo_Euler_3::ToMatrix: qy.qx.qz.
	void FromEuler(const Kelvo_Euler_3& e);
	// The inverse of ToMatrix, for a rotation matrix.
	void FromMatrix(const Kelvo_Matrix_3x3& m);
	void FromMatrix(const Kelvo_AMatrix3x3& m);
	void ToMatrix(Kelvo_Matrix_3x3& xOut) const;
	void ToMatrix(Kelvo_AMatrix3x3& xOut) const;

	// out = (w^2 - |u|^2) v + 2 (u.v) u + 2 w (u x v). v and out may be the same vector.
	void RotateVector(const Kelvo_Vector_3& v, Kelvo_Vector_3& xOut) const
	{
		Kelvo_Vector_3 u(x, y, z);
		xOut = v * (w * w - u.MagnitudeSquared()) + u * (2.0f * (u * v)) + (u ^ v) * (2.0f * w);
	}
	void RotateVector(const Kelvo_AVector3& v, Kelvo_AVector3& xOut) const
	{
		Kelvo_Vector_3 xRotated;
		RotateVector(v.ToVector3(), xRotated);
		xOut = Kelvo_AVector3(xRotated);
	}

	// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc, into this
	// quaternion; the second form interpolates from this quaternion itself. Either input may be this.
	void Slerp(const Kelvo_Quat& a, const Kelvo_Quat& b, f32 t);
	void Slerp(const Kelvo_Quat& b, f32 t) { Slerp(*this, b, t); }

	// The shortest rotation turning unit vector a into unit vector b; opposite vectors give a half
	// turn about a horizontal axis.
	void RotationFromAToB(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b);
	void RotationFromAToB(const Kelvo_AVector3& a, const Kelvo_AVector3& b)
	{
		RotationFromAToB(a.ToVector3(), b.ToVector3());
	}
};
