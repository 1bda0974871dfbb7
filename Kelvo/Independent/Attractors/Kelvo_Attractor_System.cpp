#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"

void Kelvo_Attractor_System::Initialise() {}
void Kelvo_Attractor_System::Reset() {}
void Kelvo_Attractor_System::Shutdown() {}
