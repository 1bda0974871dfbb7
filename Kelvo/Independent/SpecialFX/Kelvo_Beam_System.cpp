#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"

void Kelvo_Beam_System::HandleMessage(const Kelvo_Message*) {}
