#pragma once
// The platform half of the game's look (Vand_SpecialFX's Platform_ members, in
// Vand_Platform_SpecialFX.cpp): its state that the tagged and translucent renders read.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// The texture index of "gradientgb.tpl" (texel (x, y) = (0, x, y)), through which the environment's
// vertex colours become its tags; -1 until registered.
extern int g_iGradientGBTexture;
// Set only while the outline pass replays the translucent list.
extern bool s_bEarlyTranslucentObjectRender;
// "Rendering.ForceFadeOutFlag": every translucent model fades (on by default).
extern bool s_bForceFadeOutFlag;
// "Rendering.DisableTranslucentObjects": translucent models are not drawn (off by default).
extern bool s_bDisableTranslucentObjects;

