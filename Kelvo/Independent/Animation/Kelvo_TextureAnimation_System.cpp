#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"

Kelvo_TextureAnimation_Handler Kelvo_TextureAnimation_System::s_xHandler;

void Kelvo_TextureAnimation_System::Initialise() {}
void Kelvo_TextureAnimation_System::Reset() {}
void Kelvo_TextureAnimation_System::Shutdown() {}

void Kelvo_TextureAnimation_System::HandleMessage(const Kelvo_Message*) {}
