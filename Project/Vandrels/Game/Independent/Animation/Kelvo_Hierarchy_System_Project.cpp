// The game's hooks of the hierarchy system and the animation tables: plain skins, nothing of its own
// to start, reset or shut down, and page 0 for every animation state.
#include <new>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

Kelvo_Hierarchy_Skin* Kelvo_Hierarchy_System::Project_AllocateSkin() { return new (std::nothrow) Kelvo_Hierarchy_Skin; }
void Kelvo_Hierarchy_System::Project_Initialise() {}
void Kelvo_Hierarchy_System::Project_Reset() {}
void Kelvo_Hierarchy_System::Project_Shutdown() {}

// Every state hash fills page 0 in this game.
s32 Kelvo_AnimTable_System::Project_ConvertHashToAnimState(u32) { return 0; }
