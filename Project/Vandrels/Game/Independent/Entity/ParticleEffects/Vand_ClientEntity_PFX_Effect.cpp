/*
 * Ties the game's particle-effect entity to chunk loading and sends its effects to the game's own
 * effect class. The registered creator passes the chunk on to a constructor that reads it from the
 * cursor.
 */
#include "Project/Vandrels/Game/Independent/Entity/ParticleEffects/Vand_ClientEntity_PFX_Effect.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

namespace
{
Kelvo_Entity_Client* CreateGameEffectClient(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ClientEntity_PFX_Effect::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectClientCreators, Vand_ClientEntity_PFX_Effect::CLASSIFICATION,
							  CreateGameEffectClient);

// The chunk reader has made the chunk's GUID the pending one.
Kelvo_Entity_Client* Vand_ClientEntity_PFX_Effect::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	// Only the cursor is passed, not the GUID, so the pending GUID has to be in place before this
	// runs.
	return new Vand_ClientEntity_PFX_Effect(rxData.Cursor());
}

u32 Vand_ClientEntity_PFX_Effect::CreateEffect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
											   unsigned int uTemplateHash, const Kelvo_PFX_Volume* pxVolume)
{
	// The caller has no say in the flags: each effect made here gets kusEffectFlags.
	return Vand_PFX_Effect::Create(xPosition, xOrientation, uTemplateHash, pxVolume, kusEffectFlags);
}
