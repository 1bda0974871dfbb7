#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

void Kelvo_Physics_System::Initialise() {}
void Kelvo_Physics_System::Reset() {}
void Kelvo_Physics_System::Shutdown() {}
