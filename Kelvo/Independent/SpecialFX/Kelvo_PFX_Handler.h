#pragma once
// The live particle effects: a dense array of up to 1024 effects, which updating and drawing walk, and
// a randomised tree from effect id to slot, which lookups use. The handler owns its effects. A render
// pass of one type deletes that type's destroyed effects, moving the last effect into the freed slot
// (and giving its tree node the freed index), so the order of the slots changes as effects die. Each
// slot also knows its tree node, so a removal finds the moved effect's node without searching the tree.
// The heat-haze sources an emitter hands over during a frame are kept here too (not owned).
#include "Kelvo/Independent/Core/Kelvo_RandTree.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"

class Kelvo_PFX_Entity_Effect;
class Kelvo_PFX_Source;

class Kelvo_PFX_Handler
{
public:
	static constexpr u32 kuMaxEffects = 1024;
	static constexpr u32 kuMaxHeatHazeSources = 16;

	Kelvo_PFX_Handler() = default;
	~Kelvo_PFX_Handler() { DestroyAllEffects(); }
	Kelvo_PFX_Handler(const Kelvo_PFX_Handler&) = delete;
	Kelvo_PFX_Handler& operator=(const Kelvo_PFX_Handler&) = delete;

	// From the effect's constructor: the effect takes the id and the next free slot; answers the count
	// of effects before it. With every slot taken (its creator did not ask CanCreateEffect) the effect
	// is not taken and keeps id 0.
	u32 RegisterEffect(Kelvo_PFX_Effect* pxEffect, u32 uEffectID);
	// The effect with the id, whatever its state, until a pass removes it; null for 0 or an unknown id.
	Kelvo_PFX_Effect* GetEffect(unsigned int uEffectID) const;
	// The same when the effect is an entity effect (flag 0x1000).
	Kelvo_PFX_Entity_Effect* GetEntityEffect(unsigned int uEffectID) const;
	// Stops the entity effect with the id; false when there is none.
	bool StopEntityEffect(unsigned int uEffectID, bool bImmediate);
	// Marks the effect destroyed (a render pass of its type deletes it); the caller's id becomes 0.
	void DestroyEffect(unsigned int& ruEffectID);
	// Updates the running and stopping effects, an effect made meanwhile too.
	void Update();
	// The render pass of one type: draws its live effects and deletes its destroyed ones.
	void Render(KELVO_PFX_RENDER_TYPE eType);
	// Deletes every effect, the last slot first, empties the tree and forgets the heat-haze sources.
	void DestroyAllEffects();

	Kelvo_RandTree<unsigned int> m_xEffectTree;
	u32 m_uNumEffects = 0;
	Kelvo_PFX_Effect* m_ppxEffects[kuMaxEffects] = {};
	Kelvo_RandTree<unsigned int>::Node* m_apxSlotNodes[kuMaxEffects] = {};
	Kelvo_PFX_Source* m_apxHeatHazeSources[kuMaxHeatHazeSources] = {};
	u32 m_uNumHeatHazeSources = 0;
};
