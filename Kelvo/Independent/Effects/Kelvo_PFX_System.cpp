/*
 * Clearing all effects is a call that returns without doing anything.
 */
#include "Kelvo/Independent/Effects/Kelvo_PFX_System.h"

void Kelvo_PFX_System::ClearAllEffects() {}
