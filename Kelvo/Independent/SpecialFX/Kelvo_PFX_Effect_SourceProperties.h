#pragma once
// One emitter of an effect template: its source template, its place, orientation and velocity
// relative to the effect, its start delay, its emission volume and its orientation identifier.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"

class Kelvo_PFX_Effect_SourceProperties
{
public:
	// The smallest entry in a file: a point volume.
	static constexpr u32 kuMinimumBytes = 80;

	u32 m_uTemplate = 0;
	Kelvo_Vector_3 m_xOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOrient = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
	Kelvo_Vector_3 m_xVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fTimeOffset = 0.0f;
	Kelvo_PFX_Volume m_xVolume; // a point with no flags
	s32 m_iOrientationID = 0;
};
