// The game's side of the particle renderer's project batches: the game's effects have no outline
// style yet, so every project batch draws with outline id 0, as one batch; the dynamic id and the tag
// colours are the game look's.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

u32 Kelvo_PFX_Effect::Project_GetOutlineID(const Kelvo_PFX_Effect&, u32, bool& rbPerParticle)
{
	rbPerParticle = false;
	return 0;
}

void Kelvo_PFX_Effect::Project_SetCurrentDynamicID(u32 uID) { Vand_Wii_SpecialFX::SetDynamicID(uID); }

u32 Kelvo_PFX_Effect::Project_GetEncodedTagColour(u32 uOutlineID)
{
	return Vand_Wii_SpecialFX::GetEncodedTagColour(int(uOutlineID), false);
}
