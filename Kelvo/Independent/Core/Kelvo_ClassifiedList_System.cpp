#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"

void Kelvo_ClassifiedList_System::Initialise() {}
void Kelvo_ClassifiedList_System::Shutdown() {}
