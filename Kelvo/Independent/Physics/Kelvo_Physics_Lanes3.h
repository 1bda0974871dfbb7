#pragma once
// A Kelvo_AVector3 in the first three lanes of an SSE register (the fourth is never read back), and
// the vector operations of Kelvo_AVector3 and Kelvo_AMatrix3x3 lane by lane: each lane works the sum of
// its component in the same order as those classes, so that a loop worked in lanes gives their
// values bit for bit (the physics compiles with no fused operations).
#ifdef __SSE2__
#include <emmintrin.h>

#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"

class Kelvo_Physics_Lanes3
{
public:
	static __m128 Load(const Kelvo_AVector3& v) { return _mm_setr_ps(v.m_fX, v.m_fY, v.m_fZ, 0.0f); }
	static void Store(__m128 x, Kelvo_AVector3& v)
	{
		alignas(16) f32 af[4];
		_mm_store_ps(af, x);
		v.Set(af[0], af[1], af[2]);
	}
	// (y, z, x) and (z, x, y): a ^ b is a_yzx b_zxy - a_zxy b_yzx.
	static __m128 YZX(__m128 x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 0, 2, 1)); }
	static __m128 ZXY(__m128 x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 1, 0, 2)); }
	template <int iLane> static __m128 Splat(__m128 x)
	{
		return _mm_shuffle_ps(x, x, _MM_SHUFFLE(iLane, iLane, iLane, iLane));
	}
	// a ^ b for an a whose turned copies are at hand.
	static __m128 Cross(__m128 aYZX, __m128 aZXY, __m128 b)
	{
		return _mm_sub_ps(_mm_mul_ps(aYZX, ZXY(b)), _mm_mul_ps(aZXY, YZX(b)));
	}
	// (x x' + y y') + z z' in the first lane.
	static __m128 Dot(__m128 a, __m128 b)
	{
		const __m128 p = _mm_mul_ps(a, b);
		return _mm_add_ss(_mm_add_ss(p, Splat<1>(p)), Splat<2>(p));
	}
	// v * M: M's columns weighted by v's components, ((c1 x + c2 y) + c3 z).
	static __m128 Times(__m128 v, __m128 c1, __m128 c2, __m128 c3)
	{
		return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c1, Splat<0>(v)), _mm_mul_ps(c2, Splat<1>(v))), _mm_mul_ps(c3, Splat<2>(v)));
	}
	// The first three lanes' bits alike.
	static bool SameBits(__m128 a, __m128 b)
	{
		const __m128i xSame = _mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b));
		return (_mm_movemask_ps(_mm_castsi128_ps(xSame)) & 7) == 7;
	}
};
#endif
