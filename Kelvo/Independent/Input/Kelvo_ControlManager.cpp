#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"

void Kelvo_ControlManager::Initialise() {}
void Kelvo_ControlManager::Reset() {}
void Kelvo_ControlManager::Shutdown() {}
