#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"

void Kelvo_GX_SmoothSkinRenderer::Reset() {}
