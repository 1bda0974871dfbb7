#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"

void Kelvo_TiledTextureManagement::Initialise() {}
void Kelvo_TiledTextureManagement::Reset() {}
void Kelvo_TiledTextureManagement::Shutdown() {}
