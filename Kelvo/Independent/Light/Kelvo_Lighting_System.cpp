#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"

void Kelvo_Lighting_System::Initialise() {}
void Kelvo_Lighting_System::Reset() {}
void Kelvo_Lighting_System::Shutdown() {}
