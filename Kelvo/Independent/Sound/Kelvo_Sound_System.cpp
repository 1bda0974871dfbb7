#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

void Kelvo_Sound_System::Initialise() {}
void Kelvo_Sound_System::Reset() {}
void Kelvo_Sound_System::Shutdown() {}
