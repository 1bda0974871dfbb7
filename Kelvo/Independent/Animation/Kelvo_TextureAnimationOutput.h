#pragma once
// What a texture animation gives a material for the moment: the offset of its texture coordinates.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_TextureAnimationOutput
{
public:
	f32 m_fUOffset = 0.0f;
	f32 m_fVOffset = 0.0f;
};
