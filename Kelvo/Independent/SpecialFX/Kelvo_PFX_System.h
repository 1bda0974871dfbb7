#pragma once
// Particle effects: the handler of the live effects.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"

class Kelvo_PFX_System
{
public:
	static Kelvo_PFX_Handler s_xHandler;

	// Destroys every live particle effect and heat-haze source.
	static void ClearAllEffects();
};
