#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

void Kelvo_DebugText::Initialise() {}
void Kelvo_DebugText::Reset() {}
void Kelvo_DebugText::Shutdown() {}
