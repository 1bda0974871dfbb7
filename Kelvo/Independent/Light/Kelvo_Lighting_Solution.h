#pragma once
// An object's lighting: the point where it is lit and its spherical-harmonic irradiance there, the sum
// of a static part (the global-illumination samples) and a dynamic part (the dynamic photons). A part
// the solution keeps is computed once per position and served from its store until the object moves
// 0.1 units or more; a part it does not keep is computed on every call. The result goes to
// Kelvo_GI_Solution::s_xSHForCurrentRender, for the caller to read straight away.
#include <memory>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Light/Kelvo_SphericalHarmonics_Order2_RGB.h"

class Kelvo_Lighting_Solution
{
public:
	Kelvo_Lighting_Solution(bool bKeepStatic, bool bKeepDynamic);

	// Within 0.1 of the point of a valid result nothing changes; otherwise both results go stale and
	// the point is stored.
	void SetPosition(const Kelvo_Vector_3& xPosition);
	void RecalculateLighting(bool bStatic, bool bIncludeDynamicLight);

	std::unique_ptr<Kelvo_SphericalHarmonics_Order2_RGB> m_pxStoredStaticIrradiance;
	std::unique_ptr<Kelvo_SphericalHarmonics_Order2_RGB> m_pxStoredDynamicIrradiance;
	Kelvo_Vector_3 m_xLightingPosition;
	bool m_bKeepStatic : 1;
	bool m_bKeepDynamic : 1;
	bool m_bStaticValid : 1;
	bool m_bDynamicValid : 1;
};
