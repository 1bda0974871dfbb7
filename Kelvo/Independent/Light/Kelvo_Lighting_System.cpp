#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"

#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"

void Kelvo_Lighting_System::Initialise() { Kelvo_Photon_System::Initialise(); }
void Kelvo_Lighting_System::Reset() { Kelvo_Photon_System::Reset(); }
void Kelvo_Lighting_System::Shutdown() { Kelvo_Photon_System::Shutdown(); }
