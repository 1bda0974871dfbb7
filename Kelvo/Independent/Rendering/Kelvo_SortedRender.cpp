#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"

bool Kelvo_SortedRender::s_bActive = false;

void Kelvo_SortedRender::Start() { s_bActive = true; }
