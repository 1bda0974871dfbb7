#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"

void Kelvo_Environment_System::Initialise() {}
void Kelvo_Environment_System::Reset() {}
void Kelvo_Environment_System::Shutdown() {}
