#pragma once
// The physics code's four-float vector m_fX, m_fY, m_fZ, m_fW. `*` between two vectors is the
// four-component dot product; v * M with a Kelvo_AMatrix4x4 is M.v (defined in Kelvo_AMatrix4x4.h).
// Plain value type: the default constructor leaves the components unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_AMatrix4x4;

class Kelvo_AVector4
{
public:
	f32 m_fX, m_fY, m_fZ, m_fW;

	Kelvo_AVector4() = default;
	constexpr Kelvo_AVector4(f32 fX, f32 fY, f32 fZ, f32 fW) : m_fX(fX), m_fY(fY), m_fZ(fZ), m_fW(fW) {}
	constexpr Kelvo_AVector4(const Kelvo_AVector3& v, f32 fW) : m_fX(v.m_fX), m_fY(v.m_fY), m_fZ(v.m_fZ), m_fW(fW)
	{
	}
	Kelvo_AVector3 GetXYZ() const { return Kelvo_AVector3(m_fX, m_fY, m_fZ); }

	Kelvo_AVector4 operator+(const Kelvo_AVector4& v) const
	{
		return Kelvo_AVector4(m_fX + v.m_fX, m_fY + v.m_fY, m_fZ + v.m_fZ, m_fW + v.m_fW);
	}
	Kelvo_AVector4 operator-(const Kelvo_AVector4& v) const
	{
		return Kelvo_AVector4(m_fX - v.m_fX, m_fY - v.m_fY, m_fZ - v.m_fZ, m_fW - v.m_fW);
	}
	Kelvo_AVector4 operator*(f32 f) const { return Kelvo_AVector4(m_fX * f, m_fY * f, m_fZ * f, m_fW * f); }
	bool operator==(const Kelvo_AVector4&) const = default;

	// Four-component dot product.
	f32 operator*(const Kelvo_AVector4& v) const
	{
		return m_fX * v.m_fX + m_fY * v.m_fY + m_fZ * v.m_fZ + m_fW * v.m_fW;
	}
	// M.v: the matrix's columns weighted by this vector's components.
	Kelvo_AVector4 operator*(const Kelvo_AMatrix4x4& m) const;
};
