#pragma once
// The look of a kind of decal: the corner and extent of its picture in its texture, its size in the
// world and the depth it reaches into a surface, its texture (-2 none) and flags.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Decal_Template
{
	f32 m_fU = 0.0f, m_fV = 0.0f;
	f32 m_fDeltaU = 0.0f, m_fDeltaV = 0.0f;
	f32 m_fHeight = 0.0f, m_fWidth = 0.0f, m_fDepth = 0.0f;
	s32 m_iTextureIndex = -2;
	u32 m_uFlags = 0;
};
