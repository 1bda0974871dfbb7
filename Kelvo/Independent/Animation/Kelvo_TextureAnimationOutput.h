#pragma once
// What a texture animation gives a material for the moment: the offset of its texture coordinates,
// and in the complete form the material flags its frame adds and removes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_TextureAnimationOutput
{
public:
	f32 m_fUOffset = 0.0f;
	f32 m_fVOffset = 0.0f;
};

class Kelvo_TextureAnimationOutputComplete : public Kelvo_TextureAnimationOutput
{
public:
	u32 m_uAddedMaterialFlags = 0;
	u32 m_uRemovedMaterialFlags = 0;
};
