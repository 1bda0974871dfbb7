#pragma once
// A packed rotation key: three quaternion components of 10 bits each and the index of the first of
// them. Bits 31..22 hold component i, 21..12 component (i + 1) mod 4, 11..2 component (i + 2) mod 4,
// bits 1..0 the index i (x = 0, y = 1, z = 2, w = 3). Each field f stands for f x 0.0013837706 -
// 0.70710677, the range -1/sqrt2 .. +1/sqrt2 in 1022 steps. The component left out, (i + 3) mod 4,
// was the largest in magnitude and made non-negative when the key was packed; it is rebuilt as
// sqrt(1 - a^2 - b^2 - c^2), or 0 when that is not above 0. On a chunk stream it is its word.
#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_Chunk_Stream;

struct Kelvo_Comp_Quat_Fast
{
	static constexpr f32 kfStep = 0.0013837706f;
	static constexpr f32 kfOffset = 0.70710677f;

	u32 uBits;

	void Decode(Kelvo_Quat& rxOut) const
	{
		f32 afComponent[4];
		const u32 i = uBits & 3;
		const f32 a = f32(uBits >> 22) * kfStep - kfOffset;
		const f32 b = f32((uBits >> 12) & 0x3FF) * kfStep - kfOffset;
		const f32 c = f32((uBits >> 2) & 0x3FF) * kfStep - kfOffset;
		const f32 fRest = 1.0f - a * a - b * b - c * c;
		afComponent[i] = a;
		afComponent[(i + 1) & 3] = b;
		afComponent[(i + 2) & 3] = c;
		afComponent[(i + 3) & 3] = fRest > 0.0f ? std::sqrt(fRest) : 0.0f;
		rxOut = Kelvo_Quat(afComponent[0], afComponent[1], afComponent[2], afComponent[3]);
	}

	// Packs a unit rotation: the component largest in magnitude is left out (on equal magnitudes x
	// before y, y before z, z before w), the other three negated when it is negative, each stored as
	// (c + 0.70710677) x 722.66315 rounded half away from zero.
	static u32 Pack(const Kelvo_Quat& q);
};
static_assert(sizeof(Kelvo_Comp_Quat_Fast) == 4, "a packed key is one word");

Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Comp_Quat_Fast& rxValue);
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Comp_Quat_Fast& rxValue);
