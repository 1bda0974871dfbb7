#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

void Kelvo_PFX_System::ClearAllEffects() {}
