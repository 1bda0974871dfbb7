#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"

#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

void Kelvo_GX_Texture_Management::SetTextureIndex(int, int) { Kelvo_GX::s_cTexturesLoaded = 0; }
