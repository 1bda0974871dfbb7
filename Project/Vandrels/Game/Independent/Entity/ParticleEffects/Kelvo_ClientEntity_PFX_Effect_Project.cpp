// The game's side of the placed particle effects: they are game effects, drawn as outline tags when
// their templates carry the game's project flags.
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

u32 Kelvo_ClientEntity_PFX_Effect::Project_CreateEffect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
														unsigned int uTemplateHash, const Kelvo_PFX_Volume* pxVolume, unsigned short usPFXFlags)
{
	return Vand_PFX_Effect::Create(xPosition, xOrientation, uTemplateHash, pxVolume, usPFXFlags);
}
