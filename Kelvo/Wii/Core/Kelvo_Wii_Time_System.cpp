#include "Kelvo/Independent/Core/Kelvo_Time_System.h"

// The console's build fills nothing: the record keeps its all-zero start value.
void Kelvo_Time_System::Platform_FillDateAndTime(Kelvo_Time&) {}
