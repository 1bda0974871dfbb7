/*
 * Sums the static and dynamic irradiance at one position into the shared s_xSHForCurrentRender,
 * which each recalculation clears first, so a result lasts only until the next one. Either part
 * can be kept in a store and reused while its valid flag stands. SetPosition drops both flags on a
 * large enough move, and RecalculateLighting then computes afresh the parts asked for.
 */
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"

#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"

namespace
{
constexpr f32 kfMoveSquared = 0.01f;

// The part from its store when valid, else computed (and stored when it is kept); added to the sum.
template <typename F>
void AddPart(Kelvo_SphericalHarmonics_Order2_RGB& rxSum, Kelvo_SphericalHarmonics_Order2_RGB* pxStore, bool bKeep,
			 bool bValid, bool& rbNowValid, F&& fnCompute)
{
	if (bValid && pxStore)
	{
		rxSum.AddScaled(*pxStore, 1.0f);
		return;
	}
	Kelvo_SphericalHarmonics_Order2_RGB xPart;
	fnCompute(xPart);
	if (bKeep && pxStore)
	{
		*pxStore = xPart;
		rbNowValid = true;
	}
	rxSum.AddScaled(xPart, 1.0f);
}
} // namespace

Kelvo_Lighting_Solution::Kelvo_Lighting_Solution(bool bKeepStatic, bool bKeepDynamic)
	: m_pxStoredStaticIrradiance(bKeepStatic ? new Kelvo_SphericalHarmonics_Order2_RGB : nullptr),
	  m_pxStoredDynamicIrradiance(bKeepDynamic ? new Kelvo_SphericalHarmonics_Order2_RGB : nullptr),
	  m_xLightingPosition(0, 0, 0), m_bKeepStatic(bKeepStatic), m_bKeepDynamic(bKeepDynamic), m_bStaticValid(false),
	  m_bDynamicValid(false)
{
}

void Kelvo_Lighting_Solution::SetPosition(const Kelvo_Vector_3& xPosition)
{
	// Measured from the last position taken, so small steps add up: after one of 0.06 (0.0036
	// squared) nothing changes, after a second the 0.12 (0.0144) passes the limit.
	if ((m_bStaticValid || m_bDynamicValid) && (xPosition - m_xLightingPosition).MagnitudeSquared() < kfMoveSquared)
		return;
	m_bStaticValid = m_bDynamicValid = false;
	m_xLightingPosition = xPosition;
}

void Kelvo_Lighting_Solution::RecalculateLighting(bool bStatic, bool bIncludeDynamicLight)
{
	Kelvo_SphericalHarmonics_Order2_RGB& rxResult = Kelvo_GI_Solution::s_xSHForCurrentRender;
	rxResult.Clear();
	Kelvo_GI_Solution_Handler& rxGI = Kelvo_GI_Solution::s_xHandler;
	// A flag is set only once its store is filled, so a valid part can be read without a null
	// check.
	if (bStatic == m_bStaticValid && bIncludeDynamicLight == m_bDynamicValid)
	{
		if (m_bStaticValid)
			rxResult.AddScaled(*m_pxStoredStaticIrradiance, 1.0f);
		if (m_bDynamicValid)
			rxResult.AddScaled(*m_pxStoredDynamicIrradiance, 1.0f);
		return;
	}
	// Starts from the old flag so that a part not asked for this time stays valid.
	bool bNowValid = m_bStaticValid;
	if (bStatic)
		AddPart(rxResult, m_pxStoredStaticIrradiance.get(), m_bKeepStatic, m_bStaticValid, bNowValid,
				[&](auto& rxPart) { rxGI.GetStaticIrradiance(rxPart, m_xLightingPosition); });
	m_bStaticValid = bNowValid;
	bNowValid = m_bDynamicValid;
	if (bIncludeDynamicLight)
		AddPart(rxResult, m_pxStoredDynamicIrradiance.get(), m_bKeepDynamic, m_bDynamicValid, bNowValid,
				[&](auto& rxPart) { rxGI.GetDynamicIrradiance(rxPart, m_xLightingPosition); });
	m_bDynamicValid = bNowValid;
}
