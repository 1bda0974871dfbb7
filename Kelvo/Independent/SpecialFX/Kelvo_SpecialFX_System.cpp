#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"

void Kelvo_SpecialFX_System::Initialise() {}
void Kelvo_SpecialFX_System::Reset() {}
void Kelvo_SpecialFX_System::Shutdown() {}
void Kelvo_SpecialFX_System::Update() {}
