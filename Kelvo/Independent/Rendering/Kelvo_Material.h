#pragma once
// One material of the level's material table: up to two texture layers (colour, normal and specular
// maps; -1 none), the material flags that pick the default combiner set-up and the polygon bits of
// the collision code, the game's project flags, and the hash of a texture animation (0 none).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Material
{
public:
	s32 m_iTextureID[2];
	s32 m_iNormalMapID[2];
	s32 m_iSpecularMapID[2];
	u32 m_uMaterialFlags;
	u32 m_uProjectFlags;
	u32 m_uAnimHash;
};

static_assert(sizeof(Kelvo_Material) == 36);
