/*
 * Packs a unit quaternion into one 32-bit key and streams that key as a plain word.
 */
#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

namespace
{
constexpr f32 kfScale = 722.66315f;

// Fields are 10 bits: a component rounding a hair past the range stays inside its own field.
u32 PackComponent(f32 c)
{
	const f32 fField = std::round((c + Kelvo_Comp_Quat_Fast::kfOffset) * kfScale);
	return fField <= 0.0f ? 0u : fField >= 1023.0f ? 1023u : u32(fField);
}
} // namespace

u32 Kelvo_Comp_Quat_Fast::Pack(const Kelvo_Quat& q)
{
	const f32 afComponent[4] = {q.x, q.y, q.z, q.w};
	u32 j = 0;
	for (u32 k = 1; k < 4; ++k)
		if (std::fabs(afComponent[k]) > std::fabs(afComponent[j]))
			j = k;
	// A quaternion and its negative are the same rotation, so flipping the signs lets Decode take
	// the positive root.
	const f32 fSign = afComponent[j] < 0.0f ? -1.0f : 1.0f;
	// Starting just after the omitted component lets Decode find it at (i + 3) & 3. The identity
	// omits w, so i is 0 and all three fields are 511.
	const u32 i = (j + 1) & 3;
	return PackComponent(fSign * afComponent[i]) << 22 | PackComponent(fSign * afComponent[(i + 1) & 3]) << 12 |
		   PackComponent(fSign * afComponent[(i + 2) & 3]) << 2 | i;
}

Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Comp_Quat_Fast& rxValue) { return rxStream >> rxValue.uBits; }

Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Comp_Quat_Fast& rxValue)
{
	return rxStream << rxValue.uBits;
}
