#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"

void Kelvo_StaticMessage_System::Initialise() {}
void Kelvo_StaticMessage_System::Reset() {}
void Kelvo_StaticMessage_System::Shutdown() {}

void Kelvo_StaticMessage_System::ResetDelayedMessages() {}
