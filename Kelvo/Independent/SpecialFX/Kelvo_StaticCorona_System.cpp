#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"

void Kelvo_StaticCorona_System::Initialise() {}
void Kelvo_StaticCorona_System::Reset() {}
void Kelvo_StaticCorona_System::Shutdown() {}
