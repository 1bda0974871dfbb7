#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"

void Kelvo_Decal_System::Reset() {}
