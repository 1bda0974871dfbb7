#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"

void Kelvo_Profiling_System::Initialise() {}
