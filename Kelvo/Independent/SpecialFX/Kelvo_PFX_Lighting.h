#pragma once
// The lighting a lit emitter keeps: the colour its particles are multiplied by, worked out from the
// lighting at the emitter and kept until the static lighting there goes stale or the template's
// lighting scale changes.
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"

class Kelvo_PFX_Particle_Template;

class Kelvo_PFX_Lighting
{
public:
	// White, no scale cached; the solution keeps its static lighting, not its dynamic lighting.
	Kelvo_PFX_Lighting() : m_xLightingSolution(true, false) {}

	// Moves the solution to the place (unless the template pre-lights and the static lighting is
	// valid) and, when the static lighting is stale or the scale changed, reads the colour again: each
	// of red, green and blue the sum of the magnitudes of its four harmonic coefficients, blended
	// towards white by a scale below 1.
	void UpdateLighting(const Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_Vector_3& xPosition);

	f32 m_fCachedScale = -1.0f;
	Kelvo_RGBA m_xLightingValues = Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
	Kelvo_Lighting_Solution m_xLightingSolution;
};
