#include "Kelvo/Independent/Core/Kelvo_Random.h"

void Kelvo_Random::Initialise() {}
