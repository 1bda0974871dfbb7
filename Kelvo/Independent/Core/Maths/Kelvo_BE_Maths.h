#pragma once
// Vectors and quaternions inside big-endian byte images (message payloads, records): their floats in
// order, x, y, z (and w), with no padding.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

struct Kelvo_BE_Vector_3
{
	Kelvo_BE<f32> x, y, z;

	Kelvo_Vector_3 Get() const { return Kelvo_Vector_3(x, y, z); }
	void Set(const Kelvo_Vector_3& v)
	{
		x = v.x;
		y = v.y;
		z = v.z;
	}
};
static_assert(sizeof(Kelvo_BE_Vector_3) == 12);

struct Kelvo_BE_Quat
{
	Kelvo_BE<f32> x, y, z, w;

	Kelvo_Quat Get() const { return Kelvo_Quat(x, y, z, w); }
	void Set(const Kelvo_Quat& q)
	{
		x = q.x;
		y = q.y;
		z = q.z;
		w = q.w;
	}
};
static_assert(sizeof(Kelvo_BE_Quat) == 16);
