#include "Kelvo/Independent/Dynamics/Kelvo_Dynamics_System.h"

void Kelvo_Dynamics_System::Initialise() {}
void Kelvo_Dynamics_System::Reset() {}
void Kelvo_Dynamics_System::Shutdown() {}
