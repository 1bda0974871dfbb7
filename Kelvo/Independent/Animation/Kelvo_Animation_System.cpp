#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"

Kelvo_Animation_Handler Kelvo_Animation_System::s_xHandler;

void Kelvo_Animation_System::Initialise() {}
void Kelvo_Animation_System::Reset() { s_xHandler.ReleaseAll(); }
void Kelvo_Animation_System::Shutdown() { s_xHandler.ReleaseAll(); }
