#pragma once
// One texture frame of a particle template: its rectangle in the texture (u and v of one corner, then
// of the opposite corner) and the particle age (0 to 1) at which it is reached.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_PFX_TextureFrame
{
	f32 m_afTextureUVs[4];
	f32 m_fTime;
};
