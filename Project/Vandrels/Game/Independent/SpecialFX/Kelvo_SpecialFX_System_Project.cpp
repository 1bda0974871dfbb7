// The special-effects system's game hooks: the game's look is set up with the effects and taken down
// with them; the others, and the game's hooks of the decals and the beams, have nothing to do.
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

void Kelvo_SpecialFX_System::Project_Initialise() { Vand_SpecialFX::Initialise(); }
void Kelvo_SpecialFX_System::Project_Shutdown() { Vand_SpecialFX::Shutdown(); }
void Kelvo_SpecialFX_System::Project_Reset() {}
void Kelvo_SpecialFX_System::Project_Update() {}
void Kelvo_SpecialFX_System::Project_Render() {}
void Kelvo_SpecialFX_System::Project_RenderLate() {}

void Kelvo_Decal_System::Project_SetupTemplates() {}

void Kelvo_Beam_System::Project_Initialise() {}
void Kelvo_Beam_System::Project_Reset() {}
void Kelvo_Beam_System::Project_Shutdown() {}
