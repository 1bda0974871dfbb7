/*
 * Builds the shared noise tables and evaluates the noise from them. Lattice splits a coordinate
 * into two cell indices and the offsets from both; the permutation picks a gradient for each
 * corner, and the S-curve blends the gradients' products with the offsets. In 3D, corners blend to
 * edges, edges to planes and planes to the value, with the x and y derivatives carried along.
 * Initialise must run first.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"

#include <cmath>
#include <utility>

#include "Kelvo/Independent/Core/Kelvo_Random.h"

int Kelvo_PerlinNoise_System::s_aiPermutation[kiTableSize] = {};
Kelvo_Vector_3 Kelvo_PerlinNoise_System::s_axGradients[kiTableSize] = {};
bool Kelvo_PerlinNoise_System::s_bNoiseInitialised = false;

namespace
{
constexpr float kfLatticeOffset = 4096.0f;

// One coordinate's place in the lattice: the two cells around it and the offsets from each.
struct Lattice
{
	int i0, i1;
	float r0, r1;

	explicit Lattice(float c)
	{
		// int() truncates toward zero, so the offset turns it into a floor for negative
		// coordinates too. For c = -0.25, t is 4095.75, r0 0.75, r1 -0.25 and i0 is 4095 & 15 =
		// 15. As a multiple of 16, the offset does not shift the pattern.
		const float t = c + kfLatticeOffset;
		const int b0 = int(t);
		r0 = t - float(b0);
		r1 = r0 - 1.0f;
		i0 = b0 & (Kelvo_PerlinNoise_System::kiPeriod - 1);
		// Can be 16; the extended tables hold a copy of entry 0 there.
		i1 = i0 + 1;
	}
};

float SCurve(float r) { return r * r * (3.0f - 2.0f * r); }
float SCurveSlope(float r) { return 6.0f * r * (1.0f - r); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// A component in -1 to 1 from one draw.
float SignedDraw() { return -1.0f + 2.0f * float(Kelvo_Random::s_xSharedGenerator.Next()) / 2147483648.0f; }
} // namespace

void Kelvo_PerlinNoise_System::Initialise()
{
	if (s_bNoiseInitialised)
		return;
	s_bNoiseInitialised = true;
	for (int i = 0; i < kiPeriod; ++i)
	{
		s_aiPermutation[i] = i;
		Kelvo_Vector_3 xGradient;
		float fLengthSq = 0.0f;
		// Dropping points outside the unit ball keeps the directions from crowding towards the
		// cube's corners.
		do
		{
			xGradient.x = SignedDraw();
			xGradient.y = SignedDraw();
			xGradient.z = SignedDraw();
			fLengthSq = xGradient * xGradient;
		} while (fLengthSq > 1.0f || fLengthSq < 0.01f);
		s_axGradients[i] = xGradient / std::sqrt(fLengthSq);
	}
	// Swapping keeps each of 0 to 15 in the table exactly once.
	for (int i = kiPeriod - 1; i > 0; --i)
		std::swap(s_aiPermutation[i], s_aiPermutation[Kelvo_Random::s_xSharedGenerator.Next() % kiPeriod]);
	// Lookups reach at most 15 + 16 = 31. The last two entries copy 16 and 17, which this loop has
	// filled by then, so it must run upwards.
	for (int i = 0; i < kiPeriod + 2; ++i)
	{
		s_aiPermutation[kiPeriod + i] = s_aiPermutation[i];
		s_axGradients[kiPeriod + i] = s_axGradients[i];
	}
}

float Kelvo_PerlinNoise_System::GetNoise(float x, float* pfDerivative)
{
	const Lattice xL(x);
	const float g0 = s_axGradients[s_aiPermutation[xL.i0]].x;
	const float g1 = s_axGradients[s_aiPermutation[xL.i1]].x;
	const float u = xL.r0 * g0, w = xL.r1 * g1;
	if (pfDerivative)
	{
		// The blend differentiated and gathered by gradient. It gives g0 at r = 0 and g1 at r = 1,
		// so the slope is continuous across cells.
		const float r = xL.r0, r2 = r * r, r3 = r2 * r;
		*pfDerivative = g0 * (1.0f - 9.0f * r2 + 8.0f * r3) - g1 * (6.0f * r - 15.0f * r2 + 8.0f * r3);
	}
	return u + SCurve(xL.r0) * (w - u);
}

float Kelvo_PerlinNoise_System::GetNoise(const Kelvo_Vector_3& xPoint, Kelvo_Vector_2* pxDerivative)
{
	const Lattice X(xPoint.x), Y(xPoint.y), Z(xPoint.z);
	const int a = s_aiPermutation[X.i0], b = s_aiPermutation[X.i1];
	// The corner rows along x, by (y cell, z cell).
	const int aiRow[2][2] = {{s_aiPermutation[a + Y.i0], s_aiPermutation[b + Y.i0]},
							 {s_aiPermutation[a + Y.i1], s_aiPermutation[b + Y.i1]}};
	const float sx = SCurve(X.r0), sy = SCurve(Y.r0), sz = SCurve(Z.r0);
	const float afRy[2] = {Y.r0, Y.r1}, afRz[2] = {Z.r0, Z.r1};
	const int aiZ[2] = {Z.i0, Z.i1};

	// Each edge along x: its blended value and its x and y derivatives; then along y, then along z.
	float afPlane[2], afPlaneDx[2], afPlaneDy[2];
	for (int k = 0; k < 2; ++k)
	{
		float afEdge[2], afEdgeDx[2], afEdgeDy[2];
		for (int j = 0; j < 2; ++j)
		{
			const Kelvo_Vector_3& g0 = s_axGradients[aiRow[j][0] + aiZ[k]];
			const Kelvo_Vector_3& g1 = s_axGradients[aiRow[j][1] + aiZ[k]];
			const float u = X.r0 * g0.x + afRy[j] * g0.y + afRz[k] * g0.z;
			const float w = X.r1 * g1.x + afRy[j] * g1.y + afRz[k] * g1.z;
			afEdge[j] = Lerp(sx, u, w);
			// The weight sx itself changes with x, hence the slope term; y gets its own where the
			// edges are blended.
			afEdgeDx[j] = Lerp(sx, g0.x, g1.x) + SCurveSlope(X.r0) * (w - u);
			afEdgeDy[j] = Lerp(sx, g0.y, g1.y);
		}
		afPlane[k] = Lerp(sy, afEdge[0], afEdge[1]);
		afPlaneDx[k] = Lerp(sy, afEdgeDx[0], afEdgeDx[1]);
		afPlaneDy[k] = Lerp(sy, afEdgeDy[0], afEdgeDy[1]) + SCurveSlope(Y.r0) * (afEdge[1] - afEdge[0]);
	}
	if (pxDerivative)
	{
		// The weight sz depends on neither x nor y, so no slope term is needed.
		pxDerivative->x = Lerp(sz, afPlaneDx[0], afPlaneDx[1]);
		pxDerivative->y = Lerp(sz, afPlaneDy[0], afPlaneDy[1]);
	}
	return Lerp(sz, afPlane[0], afPlane[1]);
}
