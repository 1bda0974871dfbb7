#pragma once
// The game's choices for the physics world.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_Physics
{
public:
	// The world polygons a new body ignores: flags 0x4000, 0x2000, 0x100 and 0x4. Installed at the
	// game's late start-up as the bodies' default; the glide camera asks it too.
	static u16 GetDefaultFlagsOfPolysToIgnore();
};
