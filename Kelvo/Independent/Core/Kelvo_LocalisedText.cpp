#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"

void Kelvo_LocalisedText::Shutdown() {}
