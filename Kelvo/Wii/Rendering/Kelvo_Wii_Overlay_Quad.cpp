/*
 * Overlay quads draw nothing here; the render hook simply returns false.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"

bool Kelvo_Overlay_Quad::Platform_Render() { return false; }
