#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

void Kelvo_Font_System::Initialise() {}
void Kelvo_Font_System::Shutdown() {}
