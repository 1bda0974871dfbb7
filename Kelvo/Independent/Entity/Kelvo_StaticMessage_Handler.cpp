#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"

// No block is loaded yet, so there is nothing to send or count down.
void Kelvo_StaticMessage_Handler::SendMessages(int, unsigned int, float) {}

void Kelvo_StaticMessage_Handler::Update() {}
