/*
 * Turns the lighting at an emitter into one colour multiplier, moving the solution first so that
 * the validity test after it speaks for the new place.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Lighting.h"

#include <cmath>

#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"

void Kelvo_PFX_Lighting::UpdateLighting(const Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_Vector_3& xPosition)
{
	const f32 s = pxTemplate->m_fLightingScale;
	if (!(pxTemplate->HasFlag(Kelvo_PFX_Particle_Template::kuPreLighting) && m_xLightingSolution.m_bStaticValid))
		m_xLightingSolution.SetPosition(xPosition);
	// The cached scale starts at -1, so a first call with scale 0 gets past this even if the
	// static lighting is valid.
	if (m_xLightingSolution.m_bStaticValid && m_fCachedScale == s)
		return;
	m_xLightingSolution.RecalculateLighting(true, false);
	const Kelvo_SphericalHarmonics_Order2_RGB& rxSH = Kelvo_GI_Solution::s_xSHForCurrentRender;
	const auto Sum = [](const f32 (&afCoefficients)[4]) {
		return std::fabs(afCoefficients[0]) + std::fabs(afCoefficients[1]) + std::fabs(afCoefficients[2]) + std::fabs(afCoefficients[3]);
	};
	Kelvo_RGBA xColour(Sum(rxSH.m_afRedCoefficients), Sum(rxSH.m_afGreenCoefficients), Sum(rxSH.m_afBlueCoefficients), 1.0f);
	// With scale 0.25 a sum of 0.4 becomes 0.75 + 0.1 = 0.85; a scale of 1 or more leaves the sums
	// as they are.
	if (s < 1.0f)
	{
		xColour.m_fR = (1.0f - s) + xColour.m_fR * s;
		xColour.m_fG = (1.0f - s) + xColour.m_fG * s;
		xColour.m_fB = (1.0f - s) + xColour.m_fB * s;
	}
	m_xLightingValues = xColour;
	m_fCachedScale = s;
}
