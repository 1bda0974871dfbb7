// The game's hooks of the hierarchy system: plain skins, and nothing of its own to start, reset or
// shut down.
#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

Kelvo_Hierarchy_Skin* Kelvo_Hierarchy_System::Project_AllocateSkin() { return new (std::nothrow) Kelvo_Hierarchy_Skin; }
void Kelvo_Hierarchy_System::Project_Initialise() {}
void Kelvo_Hierarchy_System::Project_Reset() {}
void Kelvo_Hierarchy_System::Project_Shutdown() {}
