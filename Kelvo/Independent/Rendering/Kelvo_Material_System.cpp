#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"

void Kelvo_Material_System::Initialise() {}
void Kelvo_Material_System::Reset() {}
void Kelvo_Material_System::Shutdown() {}
