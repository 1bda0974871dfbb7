#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"

void Kelvo_ShapeSound_System::Initialise() {}
void Kelvo_ShapeSound_System::Reset() {}
void Kelvo_ShapeSound_System::Shutdown() {}
