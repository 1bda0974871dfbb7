#include "Kelvo/Independent/Debugging/Kelvo_ScreenShot_System.h"

// The console's build reports no screen size.
void Kelvo_ScreenShot_System::Platform_GetScreenDimensions(Kelvo_IntVector_2*, Kelvo_IntVector_2*, u32*) {}
