#pragma once
// The world's axes, which every spatial system of the engine and the game shares.
//
// +Y points DOWN: gravity acts along +Y, so up is -Y and a point higher above the ground has a
// smaller y. X and Z span the horizontal plane. An upright object facing +Z has +X on its right:
// right x down = forward (X x Y = Z).
//
// An orientation matrix holds the object's local axes in world space as its columns: column 1 the
// right (local X), column 2 the local down (local Y), column 3 the facing (local Z). Vectors are
// columns: v * M means M.v, turning a body-space vector into world space. Euler angles (radians)
// build Ry(heading).Rx(pitch).Rz(roll); quaternions are (x, y, z, w) and rotate actively.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_WorldAxes
{
public:
	static constexpr Kelvo_Vector_3 Down{0.0f, 1.0f, 0.0f};
	static constexpr Kelvo_Vector_3 Up{0.0f, -1.0f, 0.0f};
	static constexpr Kelvo_Vector_3 Right{1.0f, 0.0f, 0.0f};
	static constexpr Kelvo_Vector_3 Forward{0.0f, 0.0f, 1.0f};

	// The physics world's gravity: this magnitude along Down.
	static constexpr f32 GravityMagnitude = 10.0f;
};
