#pragma once
// Particle effects: the handler of the live effects and of the effect templates.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"

class Kelvo_PFX_System
{
public:
	static Kelvo_PFX_Handler s_xHandler;

	// Destroys every live particle effect and heat-haze source.
	static void ClearAllEffects();
	// The effect template registered under the name hash, or null.
	static const Kelvo_PFX_Effect_Template* GetEffectTempByHash(unsigned int uHash) { return s_xHandler.GetTemplate(uHash); }
	static bool CanCreateEffect() { return s_xHandler.CanCreateEffect(); }
};
