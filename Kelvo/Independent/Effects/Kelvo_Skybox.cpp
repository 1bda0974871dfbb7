/*
 * Clearing the skybox object list returns at once and changes nothing.
 */
#include "Kelvo/Independent/Effects/Kelvo_Skybox.h"

void Kelvo_Skybox::ClearSkyboxObjectList() {}
