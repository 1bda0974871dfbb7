#pragma once
// The engine's three-float vector: positions in metres and directions, in the world's axes
// (Kelvo_WorldAxes.h: +Y is down).
//
// Plain value type: the default constructor leaves the components unset. Between two vectors `*` is
// the dot product and `^` the cross product, as for the physics vector; `^` binds more loosely than
// `+` and `==`, so write (a ^ b) in parentheses inside larger expressions. v * M with a
// Kelvo_Matrix_3x3 is the matrix times the column vector, M.v (defined in Kelvo_Matrix_3x3.h).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Matrix_3x3;

class Kelvo_Vector_3
{
public:
	f32 x, y, z;

	Kelvo_Vector_3() = default;
	constexpr Kelvo_Vector_3(f32 fX, f32 fY, f32 fZ) : x(fX), y(fY), z(fZ) {}

	void Set(f32 fX, f32 fY, f32 fZ)
	{
		x = fX;
		y = fY;
		z = fZ;
	}

	Kelvo_Vector_3 operator+(const Kelvo_Vector_3& v) const { return Kelvo_Vector_3(x + v.x, y + v.y, z + v.z); }
	Kelvo_Vector_3 operator-(const Kelvo_Vector_3& v) const { return Kelvo_Vector_3(x - v.x, y - v.y, z - v.z); }
	Kelvo_Vector_3 operator-() const { return Kelvo_Vector_3(-x, -y, -z); }
	Kelvo_Vector_3 operator*(f32 f) const { return Kelvo_Vector_3(x * f, y * f, z * f); }
	Kelvo_Vector_3 operator/(f32 f) const { return Kelvo_Vector_3(x / f, y / f, z / f); }
	Kelvo_Vector_3& operator+=(const Kelvo_Vector_3& v)
	{
		x += v.x;
		y += v.y;
		z += v.z;
		return *this;
	}
	Kelvo_Vector_3& operator-=(const Kelvo_Vector_3& v)
	{
		x -= v.x;
		y -= v.y;
		z -= v.z;
		return *this;
	}
	Kelvo_Vector_3& operator*=(f32 f)
	{
		x *= f;
		y *= f;
		z *= f;
		return *this;
	}
	bool operator==(const Kelvo_Vector_3&) const = default;

	// Dot product.
	f32 operator*(const Kelvo_Vector_3& v) const { return x * v.x + y * v.y + z * v.z; }
	// Cross product.
	Kelvo_Vector_3 operator^(const Kelvo_Vector_3& v) const
	{
		return Kelvo_Vector_3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
	}
	// M.v: component i is row i of the matrix dotted with this vector.
	Kelvo_Vector_3 operator*(const Kelvo_Matrix_3x3& m) const;

	f32 MagnitudeSquared() const { return x * x + y * y + z * z; }
	f32 Magnitude() const { return __builtin_sqrtf(MagnitudeSquared()); }

	// Scales to unit length and returns the length the vector had. Lengths compare with exactly 0:
	// a zero vector is left unchanged and 0 returned.
	f32 Normalise()
	{
		f32 fMagnitude = Magnitude();
		if (fMagnitude != 0.0f)
			*this *= 1.0f / fMagnitude;
		return fMagnitude;
	}
};

inline Kelvo_Vector_3 operator*(f32 f, const Kelvo_Vector_3& v) { return v * f; }
