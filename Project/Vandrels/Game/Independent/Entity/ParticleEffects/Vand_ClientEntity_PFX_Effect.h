#pragma once
// The game's client particle-effect entity: the client half of every classification-33 entity chunk
// (the game's client row). It is the engine's, creating the game's kind of effect, which the game's
// outline look can draw, with the same effect flags (15, seen by all four cameras).
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"

class Kelvo_Entity_ChunkData;

class Vand_ClientEntity_PFX_Effect : public Kelvo_ClientEntity_PFX_Effect
{
public:
	// Takes the pending client GUID (the chunk's) and reads the chunk at the cursor.
	explicit Vand_ClientEntity_PFX_Effect(Kelvo_BE_Cursor& rxCursor) : Kelvo_ClientEntity_PFX_Effect(rxCursor) {}

	static Kelvo_Entity_Client* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// The game's effect at the place from the template, with the emission volume when given; its id,
	// 0 when none could be made.
	u32 CreateEffect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, unsigned int uTemplateHash,
					 const Kelvo_PFX_Volume* pxVolume) override;
};
