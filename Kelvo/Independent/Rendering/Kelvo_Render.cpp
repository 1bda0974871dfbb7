#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

bool Kelvo_Render::s_bRenderMirrored = false;
Kelvo_Vector_2 Kelvo_Render::s_xSubPixelOffset(0.0f, 0.0f);

void Kelvo_Render::Initialise() {}
void Kelvo_Render::Reset() {}
void Kelvo_Render::EarlyShutdown() {}
void Kelvo_Render::LateShutdown() {}
