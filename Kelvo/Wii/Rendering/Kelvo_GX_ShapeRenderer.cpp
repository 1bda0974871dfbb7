#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"

void Kelvo_GX_ShapeRenderer::Reset() {}
