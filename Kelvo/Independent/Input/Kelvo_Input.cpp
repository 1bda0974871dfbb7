#include "Kelvo/Independent/Input/Kelvo_Input.h"

void Kelvo_Input::Initialise() {}
void Kelvo_Input::Shutdown() {}
