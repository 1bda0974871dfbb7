#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"

void Kelvo_Blueprint_System::Initialise() {}
void Kelvo_Blueprint_System::Shutdown() {}
