#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"

Kelvo_StaticMessage_Handler Kelvo_StaticMessage_System::s_xHandler;

void Kelvo_StaticMessage_System::Initialise() {}
void Kelvo_StaticMessage_System::Reset() {}
void Kelvo_StaticMessage_System::Shutdown() {}

void Kelvo_StaticMessage_System::Update() { s_xHandler.Update(); }

void Kelvo_StaticMessage_System::ResetDelayedMessages() {}
