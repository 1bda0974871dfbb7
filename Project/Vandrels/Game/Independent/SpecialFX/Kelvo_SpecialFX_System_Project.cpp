// The special-effects system's game hooks: the game's look is set up with the effects and taken down
// with them.
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

void Kelvo_SpecialFX_System::Project_Initialise() { Vand_SpecialFX::Initialise(); }
void Kelvo_SpecialFX_System::Project_Shutdown() { Vand_SpecialFX::Shutdown(); }
