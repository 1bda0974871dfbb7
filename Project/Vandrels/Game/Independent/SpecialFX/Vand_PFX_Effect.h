#pragma once
// The game's particle effect: an entity effect that, when its template carries one of the game's
// project flags (0x80 outline the effect, 0x40 an outline id per particle, 0x20 an id per emitter),
// is drawn in the project pass as outline tags, so that the game's ink outline draws round its
// particles. Its outline id comes from the game look's counter (callers may overwrite it, with a
// character's for instance); without those flags it keeps id 0 and is drawn as any entity effect.
// The placement slot (SetPosition with a marker's position and orientation) is ignored here; the
// particle object follows it.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"

enum VAND_PFX_OUTLINE_STYLE
{
	VAND_PFX_OUTLINE_EFFECT_ID = 0,
	VAND_PFX_OUTLINE_SOURCE_ID = 1,
	VAND_PFX_OUTLINE_PARTICLE_ID = 2,
};

class Vand_PFX_Effect : public Kelvo_PFX_Entity_Effect
{
public:
	static constexpr u32 kuProjectFlag0 = 0x80u, kuProjectFlag1 = 0x40u, kuProjectFlag2 = 0x20u;

	// As Kelvo_PFX_Entity_Effect::Create, making a game effect: 0 when the particle system is full or
	// the effect is destroyed at its construction, else its id.
	static u32 Create(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, unsigned int uTemplate,
					  const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags);
	Vand_PFX_Effect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, unsigned int uTemplate,
					const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags);

	using Kelvo_PFX_Entity_Effect::SetPosition;
	virtual void SetPosition(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&) {}
	// The outline id of the batch identified by uValue (the renderer passes its particle template's
	// identity): an id per emitter keeps the counter's byte and takes the xor of uValue's four bytes,
	// bit 0 set, as its low byte; the other styles answer the effect's id.
	u32 GetOutlineID(unsigned int uValue) const;
	// The live game effect of the id, or null.
	static Vand_PFX_Effect* Find(u32 uEffectID);
	// Shows or hides the live game effect of the id; nothing when it has gone.
	static void SetActive(u32 uEffectID, bool bActive);

	VAND_PFX_OUTLINE_STYLE m_eOutlineStyle = VAND_PFX_OUTLINE_EFFECT_ID;
	u32 m_uOutlineID = 0;
	// A particle object draws and follows its owner only while set.
	bool m_bActive = true;
};
