#pragma once
// Smooth pseudo-random noise in one and three dimensions: gradient noise over a lattice of period 16
// (a random permutation of 0 to 15 and 16 random unit gradients, extended to 34 entries so that no
// index wraps), the cubic blend 3t^2 - 2t^3 and a lattice offset of 4096. The noise is 0 at every
// lattice point and repeats every 16 units along each axis for coordinates above -4096. Derivatives
// are given on request, exactly those of the blended value.
//
// The tables are built once, from the engine's shared generator, so the noise depends on that
// generator's state at start-up; before then every value is 0.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_PerlinNoise_System
{
public:
	static constexpr int kiPeriod = 16;
	static constexpr int kiTableSize = kiPeriod + kiPeriod + 2;

	static int s_aiPermutation[kiTableSize];
	static Kelvo_Vector_3 s_axGradients[kiTableSize];
	static bool s_bNoiseInitialised;

	// Builds the tables the first time; later calls do nothing.
	static void Initialise();
	// The 1D noise at x; with pfDerivative, dn/dx there too.
	static float GetNoise(float x, float* pfDerivative = nullptr);
	// The 3D noise at the point; with pxDerivative, (dn/dx, dn/dy) there too (not z).
	static float GetNoise(const Kelvo_Vector_3& xPoint, Kelvo_Vector_2* pxDerivative = nullptr);
};
