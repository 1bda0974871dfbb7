#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"

void Kelvo_GUIMenu_System::Initialise() {}
void Kelvo_GUIMenu_System::Reset() {}
void Kelvo_GUIMenu_System::Shutdown() {}
