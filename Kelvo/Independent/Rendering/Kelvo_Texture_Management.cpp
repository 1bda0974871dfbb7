#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

void Kelvo_Texture_Management::Initialise() {}
void Kelvo_Texture_Management::Reset() {}
void Kelvo_Texture_Management::Shutdown() {}
