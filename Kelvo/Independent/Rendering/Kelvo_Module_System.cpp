#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"

void Kelvo_Module_System::Initialise() {}
void Kelvo_Module_System::Reset() {}
void Kelvo_Module_System::Shutdown() {}
