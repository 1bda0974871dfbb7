#pragma once
// A 3x3 float matrix stored row by row, e11..e33 (e12 is row 1, column 2); also the array
// Element[row][column] counted from 0.
//
// Orientations hold the object's local axes in world space as their columns: column 1 the local X
// (right), column 2 the local Y (down for an upright object, as in the world), column 3 the local Z,
// the facing. A body-space vector v goes to world space as v * M (= M.v) and back as
// M.ApplyTranspose(v) (= Mt.v). A * B is the ordinary product A.B. Plain value type: the default
// constructor leaves the elements unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Matrix_3x3
{
public:
	union
	{
		struct
		{
			f32 e11, e12, e13;
			f32 e21, e22, e23;
			f32 e31, e32, e33;
		};
		f32 Element[3][3];
	};

	Kelvo_Matrix_3x3() = default;
	constexpr Kelvo_Matrix_3x3(f32 fE11, f32 fE12, f32 fE13, f32 fE21, f32 fE22, f32 fE23, f32 fE31, f32 fE32, f32 fE33)
		: e11(fE11), e12(fE12), e13(fE13), e21(fE21), e22(fE22), e23(fE23), e31(fE31), e32(fE32), e33(fE33)
	{
	}

	void Identity() { *this = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f); }

	void Transpose()
	{
		Swap(e12, e21);
		Swap(e13, e31);
		Swap(e23, e32);
	}

	// Mt.v: turns a world-space vector into the frame whose axes are this matrix's columns.
	Kelvo_Vector_3 ApplyTranspose(const Kelvo_Vector_3& v) const
	{
		return Kelvo_Vector_3(e11 * v.x + e21 * v.y + e31 * v.z, e12 * v.x + e22 * v.y + e32 * v.z,
							  e13 * v.x + e23 * v.y + e33 * v.z);
	}

	Kelvo_Matrix_3x3 operator*(const Kelvo_Matrix_3x3& b) const
	{
		return Kelvo_Matrix_3x3(e11 * b.e11 + e12 * b.e21 + e13 * b.e31, e11 * b.e12 + e12 * b.e22 + e13 * b.e32,
								e11 * b.e13 + e12 * b.e23 + e13 * b.e33, e21 * b.e11 + e22 * b.e21 + e23 * b.e31,
								e21 * b.e12 + e22 * b.e22 + e23 * b.e32, e21 * b.e13 + e22 * b.e23 + e23 * b.e33,
								e31 * b.e11 + e32 * b.e21 + e33 * b.e31, e31 * b.e12 + e32 * b.e22 + e33 * b.e32,
								e31 * b.e13 + e32 * b.e23 + e33 * b.e33);
	}

	Kelvo_Vector_3 GetColumn1() const { return Kelvo_Vector_3(e11, e21, e31); }
	Kelvo_Vector_3 GetColumn2() const { return Kelvo_Vector_3(e12, e22, e32); }
	Kelvo_Vector_3 GetColumn3() const { return Kelvo_Vector_3(e13, e23, e33); }
	void SetColumn1(const Kelvo_Vector_3& v)
	{
		e11 = v.x;
		e21 = v.y;
		e31 = v.z;
	}
	void SetColumn2(const Kelvo_Vector_3& v)
	{
		e12 = v.x;
		e22 = v.y;
		e32 = v.z;
	}
	void SetColumn3(const Kelvo_Vector_3& v)
	{
		e13 = v.x;
		e23 = v.y;
		e33 = v.z;
	}

	// The yaw of the facing (column 3) about the vertical axis: 0 facing +Z, pi/2 facing +X. A facing
	// straight up or down (e13 and e33 both exactly 0) has heading 0.
	f32 Heading() const
	{
		if (e13 == 0.0f && e33 == 0.0f)
			return 0.0f;
		return __builtin_atan2f(e13, e33);
	}

private:
	static void Swap(f32& a, f32& b)
	{
		f32 f = a;
		a = b;
		b = f;
	}
};

inline Kelvo_Vector_3 Kelvo_Vector_3::operator*(const Kelvo_Matrix_3x3& m) const
{
	return Kelvo_Vector_3(m.e11 * x + m.e12 * y + m.e13 * z, m.e21 * x + m.e22 * y + m.e23 * z,
						  m.e31 * x + m.e32 * y + m.e33 * z);
}
