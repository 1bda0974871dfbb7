#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"

void Kelvo_GX_HierarchyRenderer::Reset() {}
