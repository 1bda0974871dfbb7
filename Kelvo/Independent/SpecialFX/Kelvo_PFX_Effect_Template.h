#pragma once
// An effect template as the effects' users read it: the name hash it is registered under, how long
// one run of the effect lasts and whether the effect starts again when it ends. The templates'
// emitters, sounds and lights come with the special effects.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_PFX_Effect_Template
{
public:
	u32 m_uNameHash = 0;
	f32 m_fLifeTime = 1.0f; // seconds
	bool m_bLooping = false;
};
