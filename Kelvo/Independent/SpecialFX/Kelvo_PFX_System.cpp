#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

Kelvo_PFX_Handler Kelvo_PFX_System::s_xHandler;

void Kelvo_PFX_System::ClearAllEffects() { s_xHandler.DestroyAllEffects(); }
