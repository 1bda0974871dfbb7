#pragma once
// Four lanes of 32-bit values (ours) for the vertex stages that run over several vertices or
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
