#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"

void Kelvo_Fragment_System::Initialise() {}
void Kelvo_Fragment_System::Reset() {}
void Kelvo_Fragment_System::Shutdown() {}
