// The game's side of the particle renderer's project batches: a game effect answers its outline id
// for the batch (an id per particle for its per-particle style), any other effect id 0; the dynamic id
// and the tag colours are the game look's.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

u32 Kelvo_PFX_Effect::Project_GetOutlineID(const Kelvo_PFX_Effect& rxEffect, u32 uValue, bool& rbPerParticle)
{
	const Vand_PFX_Effect* pxGame = dynamic_cast<const Vand_PFX_Effect*>(&rxEffect);
	rbPerParticle = pxGame && pxGame->m_eOutlineStyle == VAND_PFX_OUTLINE_PARTICLE_ID;
	return pxGame ? pxGame->GetOutlineID(uValue) : 0;
}

void Kelvo_PFX_Effect::Project_SetCurrentDynamicID(u32 uID) { Vand_Wii_SpecialFX::SetDynamicID(uID); }

u32 Kelvo_PFX_Effect::Project_GetEncodedTagColour(u32 uOutlineID)
{
	return Vand_Wii_SpecialFX::GetEncodedTagColour(int(uOutlineID), false);
}
