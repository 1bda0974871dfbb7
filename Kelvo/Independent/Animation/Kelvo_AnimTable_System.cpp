#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"

void Kelvo_AnimTable_System::Initialise() {}
void Kelvo_AnimTable_System::Reset() {}
void Kelvo_AnimTable_System::Shutdown() {}
