#pragma once
// The client half of a particle-effect entity (classification 33), built from the same chunk as its
// server (the server entity's head skipped). It owns the running effect, which it creates at its place
// with its emission volume and collision plane, and starts and stops it by the switch messages of its
// server (3 on from the beginning, 126 on that far into the effect, 4 off letting the particles die
// out, 2 destroyed with the particles gone at once) and by the cutscene system. An effect that ends by
// itself starts again after a random pause (the retrigger times), on the next frame, or, for a
// template that does not loop and has no retrigger pause, not at all.
//
// Its states: idle (off, no effect), waiting (on, no effect: the trigger timer runs down, then the
// effect starts), running (on with an effect), stopping (off with an effect dying out). All the
// per-frame work runs from Render, so an entity off the render list does not restart its effect.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"

class Kelvo_BE_Cursor;
class Kelvo_PFX_Entity_Effect;

class Kelvo_ClientEntity_PFX_Effect : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 CLASSIFICATION = 33;
	static constexpr u32 kuHashSize = 32;
	// The effect's flag word: seen by all four cameras.
	static constexpr u16 kusEffectFlags = 15;

	// m_uFlags.
	static constexpr u32 kuEffectActive = 0x80000000u;
	static constexpr u32 kuEffectStopping = 0x40000000u;
	static constexpr u32 kuStartsActive = 0x20000000u;
	static constexpr u32 kuIgnoreModuleLinking = 0x10000000u;
	static constexpr u32 kuSkyboxEffect = 0x08000000u;
	static constexpr u32 kuDeactivateOnEffectLost = 0x04000000u;
	static constexpr u32 kuWaterDistorterEffect = 0x02000000u;

	// Takes the pending client GUID and reads the chunk at the cursor, moving it past what it reads.
	explicit Kelvo_ClientEntity_PFX_Effect(Kelvo_BE_Cursor& rxCursor);
	// Stops the effect at once.
	~Kelvo_ClientEntity_PFX_Effect() override;

	// The frame's work.
	void Render() override { PerFrameUpdate(); }
	// 2, 3, 4 and 126 (true); false for any other. The effect starts or stops at the next Render.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Makes the effect (the game's kind of entity effect) and answers its id (0 when none could be made).
	virtual u32 CreateEffect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, unsigned int uTemplateHash,
							 const Kelvo_PFX_Volume* pxVolume);
	// The game's hook (the game defines it): an entity effect of the game's kind, as
	// Kelvo_PFX_Entity_Effect::Create.
	static u32 Project_CreateEffect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, unsigned int uTemplateHash,
									const Kelvo_PFX_Volume* pxVolume, unsigned short usPFXFlags);

	void PerFrameUpdate();
	// Starts the effect anew, killing the one there was.
	void StartEffect();
	// The cutscene system's: on starts the effect at once unless one runs; off lets it die out.
	void Activate(bool bOn);
	// Places the entity and its effect.
	void SetPositionAndOrientation(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bTeleport);
	void SetIgnoreModuleLinking(bool bIgnore);

	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }

	s32 m_iEffectID = 0;
	u32 m_uFlags = 0;
	u32 m_uEffectTemplateHash = 0;
	Kelvo_Vector_3 m_xCollisionPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xCollisionDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_PFX_Volume m_xSourceVolume;
	f32 m_fMinRetriggerTime = 0.0f;
	f32 m_fMaxRetriggerTime = 0.0f;
	f32 m_fStartTime = 0.0f; // seconds into the effect at which the next start begins
	f32 m_fTriggerTimer = 0.0f;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_PFX_Effect> s_xList;

private:
	void ReadChunk(Kelvo_BE_Cursor& rxCursor);
	void SetEffectFlag(u32 uFlag, bool bSet) { m_uFlags = bSet ? m_uFlags | uFlag : m_uFlags & ~uFlag; }
	Kelvo_PFX_Entity_Effect* GetEffect() const;
	// Stops the effect at once (if it still exists) and forgets it; off, with a zero trigger timer.
	void KillEffect();
	// Tells the effect to die out (if it still exists), else forgets it.
	void StopEffectGently();
	// Applies the plane, the flags and the start time to a new effect.
	void SetUpEffect(Kelvo_PFX_Entity_Effect& rxEffect, bool bTemplate, f32 fLifeTime, bool bLooping);
};
