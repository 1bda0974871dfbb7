#pragma once
// The level's precomputed global illumination: a cloud of irradiance samples (a point and compressed
// spherical-harmonic coefficients each) in an implicit k-d tree, read from the GISN chunk. The static
// irradiance at a point blends its six nearest samples by inverse squared distance; the dynamic
// irradiance sums the dynamic photons into the same form.
//
// The tree is in heap order: node i (from 1) has children 2i and 2i + 1, visited only when
// 2i < count - 1 (so the last sample of an odd count is never visited); entry 0 is not in the tree.
// Each sample's split axis is the two low bits of its y word. A solution of count 0 or 1 has no
// samples: lookups give the y terms -1.0 and all else 0.
//
// Lookups are not reentrant (a shared search stack and neighbour arrays); main thread only.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Light/Kelvo_SphericalHarmonics_Order2_RGB.h"

class Kelvo_BE_Cursor;

struct Kelvo_GI_IrradianceSample
{
	f32 m_afPosition[3];
	u8 m_aucCompressedCoefficients[Kelvo_SphericalHarmonics_Order2_RGB::kuCoefficients];

	// 0 = x, 1 = y, 2 = z; 3 names no axis (such a solution is refused when read).
	u32 GetPlaneSplitFlag() const;
};
static_assert(sizeof(Kelvo_GI_IrradianceSample) == 24, "a sample is 24 bytes");

class Kelvo_GI_Solution_Handler
{
public:
	static constexpr u32 kuNeighbours = 6;
	static constexpr u32 kuStackEntries = 32;

	Kelvo_GI_Solution_Handler() = default;
	~Kelvo_GI_Solution_Handler() { Reset(); }
	Kelvo_GI_Solution_Handler(const Kelvo_GI_Solution_Handler&) = delete;
	Kelvo_GI_Solution_Handler& operator=(const Kelvo_GI_Solution_Handler&) = delete;

	// The samples (uCount of them at the cursor) with their decompression, replacing those before.
	// False, keeping those before, when the samples do not lie within the cursor's bytes or one names
	// no split axis (szWhy then says which).
	bool ReadSamples(Kelvo_BE_Cursor& rxCursor, u32 uCount, const f32 (&afMinimum)[12], const f32 (&afScale)[12],
					 const char*& rszWhy, u32& ruBadSample);
	void Reset();

	void GetStaticIrradiance(Kelvo_SphericalHarmonics_Order2_RGB& rxSH, const Kelvo_Vector_3& xPosition);
	void GetDynamicIrradiance(Kelvo_SphericalHarmonics_Order2_RGB& rxSH, const Kelvo_Vector_3& xPosition) const;
	// Sample i's decompressed coefficients.
	void Decompress(u32 uSample, Kelvo_SphericalHarmonics_Order2_RGB& rxSH) const;

	u32 m_uNumberOfSamples = 0;
	Kelvo_GI_IrradianceSample* m_pxSamples = nullptr;
	const Kelvo_GI_IrradianceSample* m_ppxProximalSamples[kuNeighbours] = {};
	f32 m_fProximalSampleDistancesSquared[kuNeighbours] = {};
	u32 m_uNumberOfProximalSamples = 0;
	f32 m_afDecompressCoefficientMinimum[12] = {};
	f32 m_afDecompressCoefficientScale[12] = {};

private:
	// The search of GetStaticIrradiance: the six samples nearest the query into the proximal arrays
	// (fewer when there are fewer); answers how many.
	u32 FindProximalSamples(const f32 (&afQuery)[3]);
	// Its blend of the proximal samples' coefficients.
	void BlendProximalSamples(Kelvo_SphericalHarmonics_Order2_RGB& rxSH);
};

class Kelvo_GI_Solution
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static Kelvo_GI_Solution_Handler s_xHandler;
	// The result of the last lighting recalculation.
	static Kelvo_SphericalHarmonics_Order2_RGB s_xSHForCurrentRender;
};
