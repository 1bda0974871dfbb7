#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

void Kelvo_Shape_System::Initialise() {}
void Kelvo_Shape_System::Reset() {}
void Kelvo_Shape_System::Shutdown() {}
