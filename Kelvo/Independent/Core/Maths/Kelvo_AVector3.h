#pragma once
// The physics code's three-float vector m_fX, m_fY, m_fZ. `*` between two vectors is the dot
// product, `^` the cross product (it binds more loosely than `+` and `==`: parenthesise it), `*`
// with a float a scaling; v * M with a Kelvo_AMatrix3x3 is M.v (defined in Kelvo_AMatrix3x3.h).
// It converts freely to and from Kelvo_Vector_3, the same three floats. Plain value type: the
// default constructor leaves the components unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_AMatrix3x3;

class Kelvo_AVector3
{
public:
	f32 m_fX, m_fY, m_fZ;

	Kelvo_AVector3() = default;
	constexpr Kelvo_AVector3(f32 fX, f32 fY, f32 fZ) : m_fX(fX), m_fY(fY), m_fZ(fZ) {}
	constexpr explicit Kelvo_AVector3(const Kelvo_Vector_3& v) : m_fX(v.x), m_fY(v.y), m_fZ(v.z) {}
	constexpr Kelvo_Vector_3 ToVector3() const { return Kelvo_Vector_3(m_fX, m_fY, m_fZ); }

	void Set(f32 fX, f32 fY, f32 fZ)
	{
		m_fX = fX;
		m_fY = fY;
		m_fZ = fZ;
	}

	Kelvo_AVector3 operator+(const Kelvo_AVector3& v) const
	{
		return Kelvo_AVector3(m_fX + v.m_fX, m_fY + v.m_fY, m_fZ + v.m_fZ);
	}
	Kelvo_AVector3 operator-(const Kelvo_AVector3& v) const
	{
		return Kelvo_AVector3(m_fX - v.m_fX, m_fY - v.m_fY, m_fZ - v.m_fZ);
	}
	Kelvo_AVector3 operator-() const { return Kelvo_AVector3(-m_fX, -m_fY, -m_fZ); }
	Kelvo_AVector3 operator*(f32 f) const { return Kelvo_AVector3(m_fX * f, m_fY * f, m_fZ * f); }
	Kelvo_AVector3 operator/(f32 f) const { return Kelvo_AVector3(m_fX / f, m_fY / f, m_fZ / f); }
	Kelvo_AVector3& operator+=(const Kelvo_AVector3& v)
	{
		m_fX += v.m_fX;
		m_fY += v.m_fY;
		m_fZ += v.m_fZ;
		return *this;
	}
	Kelvo_AVector3& operator-=(const Kelvo_AVector3& v)
	{
		m_fX -= v.m_fX;
		m_fY -= v.m_fY;
		m_fZ -= v.m_fZ;
		return *this;
	}
	Kelvo_AVector3& operator*=(f32 f)
	{
		m_fX *= f;
		m_fY *= f;
		m_fZ *= f;
		return *this;
	}
	bool operator==(const Kelvo_AVector3&) const = default;

	// Dot product.
	f32 operator*(const Kelvo_AVector3& v) const { return m_fX * v.m_fX + m_fY * v.m_fY + m_fZ * v.m_fZ; }
	// Cross product.
	Kelvo_AVector3 operator^(const Kelvo_AVector3& v) const
	{
		return Kelvo_AVector3(m_fY * v.m_fZ - m_fZ * v.m_fY, m_fZ * v.m_fX - m_fX * v.m_fZ,
							  m_fX * v.m_fY - m_fY * v.m_fX);
	}
	// M.v: the matrix's columns weighted by this vector's components.
	Kelvo_AVector3 operator*(const Kelvo_AMatrix3x3& m) const;

	f32 MagnitudeSquared() const { return m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ; }
	f32 Magnitude() const { return __builtin_sqrtf(MagnitudeSquared()); }

	// Scales to unit length and returns the old length; a vector of length exactly 0 is left
	// unchanged and 0 returned.
	f32 NormaliseReturningMagnitude()
	{
		f32 fMagnitude = Magnitude();
		if (fMagnitude != 0.0f)
			*this *= 1.0f / fMagnitude;
		return fMagnitude;
	}
	void Normalise() { NormaliseReturningMagnitude(); }
};

inline Kelvo_AVector3 operator*(f32 f, const Kelvo_AVector3& v) { return v * f; }
