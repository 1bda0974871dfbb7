#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

void Kelvo_Render::Initialise() {}
void Kelvo_Render::Reset() {}
void Kelvo_Render::EarlyShutdown() {}
void Kelvo_Render::LateShutdown() {}
