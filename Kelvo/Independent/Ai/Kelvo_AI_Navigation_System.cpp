#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"

void Kelvo_AI_Navigation_System::Initialise() {}
void Kelvo_AI_Navigation_System::Reset() {}
void Kelvo_AI_Navigation_System::Shutdown() {}
