#pragma once
// The physics code's 3x3 matrix, stored column by column (m_xCol1, m_xCol2, m_xCol3). It is the same
// mathematical matrix as a Kelvo_Matrix_3x3 with the same conventions: an orientation's columns are
// the body's X, Y and Z axes in world space, v * M is M.v = v.x col1 + v.y col2 + v.z col3, and A * B
// is the ordinary product A.B (so (v * B) * A equals v * (A * B)). Plain value type: the default
// constructor leaves the columns unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_AMatrix3x3
{
public:
	Kelvo_AVector3 m_xCol1, m_xCol2, m_xCol3;

	Kelvo_AMatrix3x3() = default;
	constexpr Kelvo_AMatrix3x3(const Kelvo_AVector3& xCol1, const Kelvo_AVector3& xCol2, const Kelvo_AVector3& xCol3)
		: m_xCol1(xCol1), m_xCol2(xCol2), m_xCol3(xCol3)
	{
	}

	// Copies a row-stored matrix into column storage; the matrix itself is unchanged.
	void FromMat3(const Kelvo_Matrix_3x3& m)
	{
		m_xCol1.Set(m.e11, m.e21, m.e31);
		m_xCol2.Set(m.e12, m.e22, m.e32);
		m_xCol3.Set(m.e13, m.e23, m.e33);
	}
	void ToMat3(Kelvo_Matrix_3x3& xOut) const
	{
		xOut.SetColumn1(m_xCol1.ToVector3());
		xOut.SetColumn2(m_xCol2.ToVector3());
		xOut.SetColumn3(m_xCol3.ToVector3());
	}

	void Identity()
	{
		m_xCol1.Set(1.0f, 0.0f, 0.0f);
		m_xCol2.Set(0.0f, 1.0f, 0.0f);
		m_xCol3.Set(0.0f, 0.0f, 1.0f);
	}
	void Zero()
	{
		m_xCol1.Set(0.0f, 0.0f, 0.0f);
		m_xCol2 = m_xCol1;
		m_xCol3 = m_xCol1;
	}
	void Transpose() { *this = Kelvo_AMatrix3x3(GetRow1(), GetRow2(), GetRow3()); }

	// Mt.v: turns a world-space vector into the frame whose axes are this matrix's columns.
	Kelvo_AVector3 ApplyTranspose(const Kelvo_AVector3& v) const
	{
		return Kelvo_AVector3(m_xCol1 * v, m_xCol2 * v, m_xCol3 * v);
	}

	Kelvo_AMatrix3x3 operator*(const Kelvo_AMatrix3x3& b) const;
	Kelvo_AMatrix3x3 operator+(const Kelvo_AMatrix3x3& b) const
	{
		return Kelvo_AMatrix3x3(m_xCol1 + b.m_xCol1, m_xCol2 + b.m_xCol2, m_xCol3 + b.m_xCol3);
	}
	Kelvo_AMatrix3x3 operator-(const Kelvo_AMatrix3x3& b) const
	{
		return Kelvo_AMatrix3x3(m_xCol1 - b.m_xCol1, m_xCol2 - b.m_xCol2, m_xCol3 - b.m_xCol3);
	}
	Kelvo_AMatrix3x3 operator*(f32 f) const { return Kelvo_AMatrix3x3(m_xCol1 * f, m_xCol2 * f, m_xCol3 * f); }

	// Adds b element by element.
	void Add(const Kelvo_AMatrix3x3& b)
	{
		m_xCol1 += b.m_xCol1;
		m_xCol2 += b.m_xCol2;
		m_xCol3 += b.m_xCol3;
	}

	// Makes this the cross-product matrix of v: Tilde(v).w = v x w.
	void Tilde(const Kelvo_AVector3& v)
	{
		m_xCol1.Set(0.0f, v.m_fZ, -v.m_fY);
		m_xCol2.Set(-v.m_fZ, 0.0f, v.m_fX);
		m_xCol3.Set(v.m_fY, -v.m_fX, 0.0f);
	}

	// Re-orthonormalises a nearly orthonormal rotation, keeping the direction of column 2 (the body's
	// Y axis): column 3 loses its part along column 2, and column 1 is rebuilt as column 2 x column 3.
	// A column of length exactly 0 is left unscaled.
	void Orthogonalise()
	{
		m_xCol2.Normalise();
		m_xCol3 -= m_xCol2 * (m_xCol3 * m_xCol2);
		m_xCol3.Normalise();
		m_xCol1 = m_xCol2 ^ m_xCol3;
	}

	const Kelvo_AVector3& GetColumn1() const { return m_xCol1; }
	const Kelvo_AVector3& GetColumn2() const { return m_xCol2; }
	const Kelvo_AVector3& GetColumn3() const { return m_xCol3; }
	void SetColumn1(const Kelvo_AVector3& v) { m_xCol1 = v; }
	void SetColumn2(const Kelvo_AVector3& v) { m_xCol2 = v; }
	void SetColumn3(const Kelvo_AVector3& v) { m_xCol3 = v; }
	Kelvo_AVector3 GetRow1() const { return Kelvo_AVector3(m_xCol1.m_fX, m_xCol2.m_fX, m_xCol3.m_fX); }
	Kelvo_AVector3 GetRow2() const { return Kelvo_AVector3(m_xCol1.m_fY, m_xCol2.m_fY, m_xCol3.m_fY); }
	Kelvo_AVector3 GetRow3() const { return Kelvo_AVector3(m_xCol1.m_fZ, m_xCol2.m_fZ, m_xCol3.m_fZ); }
};

inline Kelvo_AVector3 Kelvo_AVector3::operator*(const Kelvo_AMatrix3x3& m) const
{
	return Kelvo_AVector3(m.m_xCol1.m_fX * m_fX + m.m_xCol2.m_fX * m_fY + m.m_xCol3.m_fX * m_fZ,
						  m.m_xCol1.m_fY * m_fX + m.m_xCol2.m_fY * m_fY + m.m_xCol3.m_fY * m_fZ,
						  m.m_xCol1.m_fZ * m_fX + m.m_xCol2.m_fZ * m_fY + m.m_xCol3.m_fZ * m_fZ);
}

// Column j of A.B is A times column j of B.
inline Kelvo_AMatrix3x3 Kelvo_AMatrix3x3::operator*(const Kelvo_AMatrix3x3& b) const
{
	return Kelvo_AMatrix3x3(b.m_xCol1 * *this, b.m_xCol2 * *this, b.m_xCol3 * *this);
}
