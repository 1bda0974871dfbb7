#pragma once
// Four and eight lanes of 32-bit values (ours) for the vertex stages that run over several vertices or
// components at once. Each lane computes exactly what the plain arithmetic of one value would: the
// same operations in the same order, no fused operations, and the correctly rounded square root and
// division of the scalar code.
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Host/OS/Host_Types.h"

typedef f32 Host_GXLanes __attribute__((vector_size(16)));
typedef s32 Host_GXIntLanes __attribute__((vector_size(16)));

inline Host_GXLanes Host_GXSplat(f32 f) { return Host_GXLanes{f, f, f, f}; }

inline Host_GXLanes Host_GXSqrt(Host_GXLanes x)
{
#if defined(__SSE__)
	return _mm_sqrt_ps(x);
#else
	return Host_GXLanes{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}

// Eight lanes: the stages that run eight vertices at a time, a vertex a lane.
typedef f32 Host_GXLanes8 __attribute__((vector_size(32)));

// Four vectors' lanes exchanged within each half: lane l of half h of result r is lane r of half h of
// vector l. Vector l holds vertex l's four values in its low half and vertex l + 4's in its high half;
// the results hold one value of vertices 0-7 in order (and back).
__attribute__((always_inline)) inline void Host_GXTranspose(Host_GXLanes8& a, Host_GXLanes8& b, Host_GXLanes8& c, Host_GXLanes8& d)
{
	const Host_GXLanes8 t0 = __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13), t1 = __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
	const Host_GXLanes8 t2 = __builtin_shufflevector(c, d, 0, 8, 1, 9, 4, 12, 5, 13), t3 = __builtin_shufflevector(c, d, 2, 10, 3, 11, 6, 14, 7, 15);
	a = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13), b = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
	c = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13), d = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
}
