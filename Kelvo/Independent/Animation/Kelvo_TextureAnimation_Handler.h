#pragma once
// The store of texture animations (UV scrolls and flipbooks), keyed by name hash, and the answers the
// materials ask of it. Least form: the store holds no animation yet, so no hash has a state and the
// flags of a material stay as they are.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_TextureAnimationController;
class Kelvo_TextureAnimationOutput;

class Kelvo_TextureAnimation_Handler
{
public:
	// The texture offset of the animation uAnimHash for the controller (its own when null) into
	// pxOutput; false, the output untouched, when there is no such animation.
	bool GetAnimationState(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController,
						   Kelvo_TextureAnimationOutput* pxOutput) const;
	// uFlags with the flags the animation's current frame adds and removes; unchanged without one.
	u32 GetMaterialFlags(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController, u32 uFlags) const;
};
