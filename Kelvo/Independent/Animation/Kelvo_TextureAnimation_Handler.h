#pragma once
// The store of texture animations (UV scrolls and flipbooks), keyed by name hash, and the answers the
// materials ask of it. The answers share a one-entry cache keyed by the animation, the controller and
// the frame number, so that a material's offset and flags in one frame take one evaluation.
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_TextureAnimation_Handler
{
public:
	~Kelvo_TextureAnimation_Handler() { ReleaseAll(); }

	// A new animation of the name with no sequences, true. When the hash is taken here or the store
	// is being walked, nothing is made: the animation of the hash (chained stores included) or null is
	// handed back and the answer is false.
	bool NewAnimation(const char* szName, Kelvo_TextureAnimation*& rpxAnim);
	Kelvo_TextureAnimation* GetAnimation(u32 uAnimHash) const;
	// The texture offset of the animation uAnimHash for the controller (its own when null) into
	// pxOutput; false, the output untouched, for hash 0, an animation not loaded or no state.
	bool GetAnimationState(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController,
						   Kelvo_TextureAnimationOutput* pxOutput) const;
	// uFlags with the flags the animation's current frame adds and removes; unchanged without a state.
	u32 GetMaterialFlags(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController, u32 uFlags) const;
	// Frees every animation (and forgets the cached answer).
	void ReleaseAll();

	Kelvo_TemplateHashTree<Kelvo_TextureAnimation*> m_xAnimTree;

private:
	bool Evaluate(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController) const;
};
