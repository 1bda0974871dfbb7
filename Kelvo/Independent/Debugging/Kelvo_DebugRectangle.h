#pragma once
// One plain rectangle in screen pixels through the renderer's shared overlay quad (untextured, in one
// colour): the debug tools' panels, boxes and bars.
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

void Kelvo_DrawDebugRectangle(f32 fX, f32 fY, f32 fWidth, f32 fHeight, u32 uColour, KELVO_TRANSLUCENCY_MODE eMode);
