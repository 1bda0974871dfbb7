#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"

void Kelvo_Animation_System::Initialise() {}
void Kelvo_Animation_System::Reset() {}
void Kelvo_Animation_System::Shutdown() {}
