#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"

void Kelvo_GX_SmoothSkinRenderer::RenderSmoothSkin(u32, u32, s32) {}
s32 Kelvo_GX_SmoothSkinRenderer::GetMaterialIndex(u32) { return -1; }
void Kelvo_GX_SmoothSkinRenderer::Reset() {}
