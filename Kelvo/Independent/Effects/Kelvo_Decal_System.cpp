/*
 * Resetting decals has an empty body, so calling it changes nothing.
 */
#include "Kelvo/Independent/Effects/Kelvo_Decal_System.h"

void Kelvo_Decal_System::Reset() {}
