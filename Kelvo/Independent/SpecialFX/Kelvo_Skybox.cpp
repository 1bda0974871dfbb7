#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"

void Kelvo_Skybox::ClearSkyboxObjectList() {}
