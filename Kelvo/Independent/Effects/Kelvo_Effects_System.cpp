/*
 * Start, reset and shutdown are empty, so their order has no effect.
 */
#include "Kelvo/Independent/Effects/Kelvo_Effects_System.h"

void Kelvo_SpecialFX_System::Initialise() {}
void Kelvo_SpecialFX_System::Reset() {}
void Kelvo_SpecialFX_System::Shutdown() {}
