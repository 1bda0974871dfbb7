#pragma once
// Particle effects. The effects come with the special effects; until then there are none to clear.

class Kelvo_PFX_System
{
public:
	// Destroys every live particle effect and heat-haze source.
	static void ClearAllEffects();
};
