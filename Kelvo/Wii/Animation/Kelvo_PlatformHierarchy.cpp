// The hierarchy system's platform hooks: this platform keeps no hierarchy state of its own.
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

void Kelvo_Hierarchy_System::Platform_Initialise() {}
void Kelvo_Hierarchy_System::Platform_Reset() {}
void Kelvo_Hierarchy_System::Platform_Shutdown() {}
