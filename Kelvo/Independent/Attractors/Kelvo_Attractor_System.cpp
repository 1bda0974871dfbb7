#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"

Kelvo_Attractor_System* Kelvo_Attractor_System::s_pxInstance = nullptr;

void Kelvo_Attractor_System::Initialise() {}
void Kelvo_Attractor_System::Reset() {}
void Kelvo_Attractor_System::Shutdown() {}

void Kelvo_Attractor_System::HandleMessage(const Kelvo_Message*) {}
