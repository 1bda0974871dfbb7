#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"

void Kelvo_Dialogue_System::HandleMessage(const Kelvo_Message*) {}
void Kelvo_Dialogue_System::StopAll() {}
