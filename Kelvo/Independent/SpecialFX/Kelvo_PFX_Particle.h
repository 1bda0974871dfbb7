#pragma once
// One particle as its emitter keeps it in its array and the renderer draws it: where it is, how it
// moves (world units a second), the fraction of its life used (above 1 it is dead or restarts) and a
// seed in [0, 1) drawn at its birth for its own variations. The emitter writes all four at release.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Kelvo_PFX_Particle
{
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Vector_3 m_xVelocity;
	f32 m_fAge;
	f32 m_fSeed;
};
