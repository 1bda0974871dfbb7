#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

void Kelvo_CommandConsole::EarlyInitialise() {}
void Kelvo_CommandConsole::LateInitialise() {}
void Kelvo_CommandConsole::Reset() {}
void Kelvo_CommandConsole::Shutdown() {}
