#pragma once
// The physics code's 4x4 matrix, stored column by column in m_xCol[0..3], with the conventions of
// the 3x3 matrices: v * M is M.v and A * B the ordinary product A.B. Plain value type: the default
// constructor leaves the columns unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector4.h"

class Kelvo_AMatrix4x4
{
public:
	Kelvo_AVector4 m_xCol[4];

	Kelvo_AMatrix4x4() = default;
	constexpr Kelvo_AMatrix4x4(const Kelvo_AVector4& xCol0, const Kelvo_AVector4& xCol1, const Kelvo_AVector4& xCol2,
							   const Kelvo_AVector4& xCol3)
		: m_xCol{xCol0, xCol1, xCol2, xCol3}
	{
	}

	void Identity()
	{
		m_xCol[0] = Kelvo_AVector4(1.0f, 0.0f, 0.0f, 0.0f);
		m_xCol[1] = Kelvo_AVector4(0.0f, 1.0f, 0.0f, 0.0f);
		m_xCol[2] = Kelvo_AVector4(0.0f, 0.0f, 1.0f, 0.0f);
		m_xCol[3] = Kelvo_AVector4(0.0f, 0.0f, 0.0f, 1.0f);
	}

	void Transpose()
	{
		const Kelvo_AVector4 (&c)[4] = m_xCol;
		*this = Kelvo_AMatrix4x4(Kelvo_AVector4(c[0].m_fX, c[1].m_fX, c[2].m_fX, c[3].m_fX),
								 Kelvo_AVector4(c[0].m_fY, c[1].m_fY, c[2].m_fY, c[3].m_fY),
								 Kelvo_AVector4(c[0].m_fZ, c[1].m_fZ, c[2].m_fZ, c[3].m_fZ),
								 Kelvo_AVector4(c[0].m_fW, c[1].m_fW, c[2].m_fW, c[3].m_fW));
	}

	// Column j of A.B is A times column j of B.
	Kelvo_AMatrix4x4 operator*(const Kelvo_AMatrix4x4& b) const
	{
		return Kelvo_AMatrix4x4(b.m_xCol[0] * *this, b.m_xCol[1] * *this, b.m_xCol[2] * *this, b.m_xCol[3] * *this);
	}
};

inline Kelvo_AVector4 Kelvo_AVector4::operator*(const Kelvo_AMatrix4x4& m) const
{
	return m.m_xCol[0] * m_fX + m.m_xCol[1] * m_fY + m.m_xCol[2] * m_fZ + m.m_xCol[3] * m_fW;
}
