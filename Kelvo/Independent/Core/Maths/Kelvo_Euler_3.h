#pragma once
// Three angles x, y, z in radians (also the array Element): y the heading about the vertical axis,
// x the pitch (positive turns the facing up, towards -Y), z the roll. The rotation they stand for is
// Ry(y).Rx(x).Rz(z) of the right-handed elementary rotations, so (0, y, 0) faces (sin y, 0, cos y).
// Plain value type: the default constructor leaves the angles unset.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Matrix_3x3;

class Kelvo_Euler_3
{
public:
	union
	{
		struct
		{
			f32 x, y, z;
		};
		f32 Element[3];
	};

	Kelvo_Euler_3() = default;
	constexpr Kelvo_Euler_3(f32 fX, f32 fY, f32 fZ) : x(fX), y(fY), z(fZ) {}

	Kelvo_Euler_3 operator+(const Kelvo_Euler_3& e) const { return Kelvo_Euler_3(x + e.x, y + e.y, z + e.z); }
	Kelvo_Euler_3 operator-(const Kelvo_Euler_3& e) const { return Kelvo_Euler_3(x - e.x, y - e.y, z - e.z); }
	Kelvo_Euler_3 operator*(f32 f) const { return Kelvo_Euler_3(x * f, y * f, z * f); }

	// The rotation matrix Ry(y).Rx(x).Rz(z).
	void ToMatrix(Kelvo_Matrix_3x3& xOut) const;
	// The inverse of ToMatrix: x in [-pi/2, pi/2], y and z in [-pi, pi]. At the poles (the facing
	// straight up or down) the roll cannot be told from the heading; it is put wholly in the heading
	// and z is 0.
	void FromMatrix(const Kelvo_Matrix_3x3& m);
};
