#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"

void Kelvo_HashedLocalisedText::Initialise() {}
void Kelvo_HashedLocalisedText::Shutdown() {}
