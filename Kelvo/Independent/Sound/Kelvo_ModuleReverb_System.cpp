#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"

void Kelvo_ModuleReverb_System::Initialise() {}
void Kelvo_ModuleReverb_System::Reset() {}
void Kelvo_ModuleReverb_System::Shutdown() {}
