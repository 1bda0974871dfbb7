// The console renderer's particle hooks: its particle drawing state needs no set-up of its own yet,
// and it draws no heat haze.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

void Kelvo_PFX_System::Platform_Initialise() {}
void Kelvo_PFX_System::Platform_Reset() {}
void Kelvo_PFX_System::Platform_Shutdown() {}
void Kelvo_PFX_System::Platform_BeginRender() {}
void Kelvo_PFX_System::Platform_EndRender() {}
bool Kelvo_PFX_System::Platform_SupportsHeatHaze() { return false; }
