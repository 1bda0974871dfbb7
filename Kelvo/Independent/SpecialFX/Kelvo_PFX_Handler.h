#pragma once
// The live particle effects, found by id. Ids count up from 1 and are never 0. The templates effects
// are made from are registered by name hash; an unknown template makes no effect.
#include <memory>
#include <vector>

#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"

class Kelvo_PFX_Handler
{
public:
	// The live effect with the id, or null (id 0, an effect never made or removed).
	Kelvo_PFX_Effect* GetEffect(unsigned int uID) const;
	// The same when the effect is an entity effect.
	Kelvo_PFX_Entity_Effect* GetEntityEffect(unsigned int uID) const;
	// The handler takes the effect and gives it the next id, which it answers.
	u32 AddEffect(std::unique_ptr<Kelvo_PFX_Effect> pxEffect);
	void AddTemplate(u32 uTemplateHash);
	bool HasTemplate(u32 uTemplateHash) const;
	// Removes the effects set to the destroyed state.
	void RemoveDestroyedEffects();
	// Every effect gone; the templates stay (they belong to the level).
	void DestroyAllEffects() { m_axEffects.clear(); }
	// No effects and no templates.
	void Reset();

private:
	std::vector<std::unique_ptr<Kelvo_PFX_Effect>> m_axEffects;
	std::vector<u32> m_auTemplates;
	u32 m_uNextID = 1;
};
