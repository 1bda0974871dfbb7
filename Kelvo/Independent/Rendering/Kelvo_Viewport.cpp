/*
 * Defines the shared viewport values, all zero until set.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

s32 Kelvo_Viewport::Width = 0;
s32 Kelvo_Viewport::Height = 0;
f32 Kelvo_Viewport::CentreX = 0.0f;
f32 Kelvo_Viewport::CentreY = 0.0f;
