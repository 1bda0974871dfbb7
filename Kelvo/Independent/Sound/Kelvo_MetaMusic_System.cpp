#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"

void Kelvo_MetaMusic_System::HandleMessage(const Kelvo_Message*) {}
