#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

namespace
{
const f32 kfHalfPi = 1.5707964f;
}

void Kelvo_Euler_3::ToMatrix(Kelvo_Matrix_3x3& xOut) const
{
	f32 cx = std::cos(x), sx = std::sin(x);
	f32 cy = std::cos(y), sy = std::sin(y);
	f32 cz = std::cos(z), sz = std::sin(z);
	xOut.e11 = cy * cz + sx * sy * sz;
	xOut.e12 = sx * sy * cz - cy * sz;
	xOut.e13 = cx * sy;
	xOut.e21 = cx * sz;
	xOut.e22 = cx * cz;
	xOut.e23 = -sx;
	xOut.e31 = sx * cy * sz - sy * cz;
	xOut.e32 = sy * sz + sx * cy * cz;
	xOut.e33 = cx * cy;
}

void Kelvo_Euler_3::FromMatrix(const Kelvo_Matrix_3x3& m)
{
	f32 fSinPitch = -m.e23;
	if (fSinPitch >= 1.0f)
	{
		// Facing straight up (-Y): e12 and e32 hold sin and cos of (heading - roll).
		x = kfHalfPi;
		y = std::atan2(m.e12, m.e32);
		z = 0.0f;
	}
	else if (fSinPitch <= -1.0f)
	{
		// Facing straight down (+Y): -e31 and e11 hold sin and cos of (heading + roll).
		x = -kfHalfPi;
		y = std::atan2(-m.e31, m.e11);
		z = 0.0f;
	}
	else
	{
		x = std::asin(fSinPitch);
		y = std::atan2(m.e13, m.e33);
		z = std::atan2(m.e21, m.e22);
	}
}
