#pragma once
// A texture animation: named sequences of frames, each frame a texture-coordinate offset, its
// parametric start time within the sequence and the material flags it adds and removes. Its own
// controller drives the environment's materials; models and shapes pass theirs.
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationController.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationOutput.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"

struct Kelvo_TextureAnimationFrame
{
	f32 m_fU = 0.0f;
	f32 m_fV = 0.0f;
	f32 m_fTime = 0.0f; // 0 to 1, ascending
	u32 m_uAddedMaterialFlags = 0;
	u32 m_uRemovedMaterialFlags = 0;
};

struct Kelvo_TextureAnimationSequence
{
	static constexpr u32 kuLoop = 0x80000000u;
	static constexpr u32 kuInterpolate = 0x40000000u;
	static constexpr u32 kuRandom = 0x20000000u;
	static constexpr u32 kuLoopBackAndForth = 0x10000000u;

	std::vector<Kelvo_TextureAnimationFrame> m_axFrames;
	f32 m_fDuration = 0.0f; // seconds
	u32 m_uFlags = kuLoop;
	bool Has(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }
};

class Kelvo_TextureAnimation
{
public:
	// The state for the controller (the animation's own when null): its timer advanced once a frame by
	// speed x the frame's game time, wrapped or held by the sequence's kind (only the own controller
	// keeps the wrapped timer), and the frame it falls in. False for a sequence that does not exist or
	// has no frames.
	bool GetAnimationState(const Kelvo_TextureAnimationController* pxController, Kelvo_TextureAnimationOutputComplete* pxOutput);

	Kelvo_String m_xName;
	std::vector<Kelvo_TextureAnimationSequence> m_axSequences;
	Kelvo_TextureAnimationController m_xAnimController;
};
