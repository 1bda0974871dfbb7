#pragma once
// Two floats x, y (screen positions, stick directions, curve points); also the array Element.
// Plain value type: the default constructor leaves the components unset.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Vector_2
{
public:
	union
	{
		struct
		{
			f32 x, y;
		};
		f32 Element[2];
	};

	Kelvo_Vector_2() = default;
	constexpr Kelvo_Vector_2(f32 fX, f32 fY) : x(fX), y(fY) {}

	Kelvo_Vector_2 operator+(const Kelvo_Vector_2& v) const { return Kelvo_Vector_2(x + v.x, y + v.y); }
	Kelvo_Vector_2 operator-(const Kelvo_Vector_2& v) const { return Kelvo_Vector_2(x - v.x, y - v.y); }
	Kelvo_Vector_2 operator-() const { return Kelvo_Vector_2(-x, -y); }
	Kelvo_Vector_2 operator*(f32 f) const { return Kelvo_Vector_2(x * f, y * f); }
	Kelvo_Vector_2& operator+=(const Kelvo_Vector_2& v)
	{
		x += v.x;
		y += v.y;
		return *this;
	}
	Kelvo_Vector_2& operator-=(const Kelvo_Vector_2& v)
	{
		x -= v.x;
		y -= v.y;
		return *this;
	}
	Kelvo_Vector_2& operator*=(f32 f)
	{
		x *= f;
		y *= f;
		return *this;
	}

	// Dot product.
	f32 operator*(const Kelvo_Vector_2& v) const { return x * v.x + y * v.y; }

	f32 MagnitudeSquared() const { return x * x + y * y; }
	f32 Magnitude() const { return __builtin_sqrtf(MagnitudeSquared()); }

	// Scales to unit length and returns the old length; a zero vector is left unchanged.
	f32 Normalise()
	{
		f32 fMagnitude = Magnitude();
		if (fMagnitude != 0.0f)
			*this *= 1.0f / fMagnitude;
		return fMagnitude;
	}
};
