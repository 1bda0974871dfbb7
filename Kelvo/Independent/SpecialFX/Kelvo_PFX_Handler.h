#pragma once
// The live particle effects, found by id. Ids count up from 1 and are never 0. The effect templates
// effects are made from are registered by name hash (the first under a hash stays); an unknown
// template makes no effect. The handler can be declared full, as when every effect slot is taken:
// it then makes no effect.
#include <memory>
#include <vector>

#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"

class Kelvo_PFX_Handler
{
public:
	// The live effect with the id, or null (id 0, an effect never made or removed).
	Kelvo_PFX_Effect* GetEffect(unsigned int uID) const;
	// The same when the effect is an entity effect.
	Kelvo_PFX_Entity_Effect* GetEntityEffect(unsigned int uID) const;
	// The handler takes the effect and gives it the next id, which it answers.
	u32 AddEffect(std::unique_ptr<Kelvo_PFX_Effect> pxEffect);
	// Registers a template under the hash; the one registered first under a hash is kept and answered.
	Kelvo_PFX_Effect_Template& AddTemplate(u32 uTemplateHash, f32 fLifeTime = 1.0f, bool bLooping = false);
	bool HasTemplate(u32 uTemplateHash) const { return GetTemplate(uTemplateHash) != nullptr; }
	const Kelvo_PFX_Effect_Template* GetTemplate(u32 uTemplateHash) const;
	void SetFull(bool bFull) { m_bFull = bFull; }
	bool CanCreateEffect() const { return !m_bFull; }
	// Removes the effects set to the destroyed state.
	void RemoveDestroyedEffects();
	// Every effect gone; the templates stay (they belong to the level).
	void DestroyAllEffects() { m_axEffects.clear(); }
	// No effects and no templates, not full.
	void Reset();

private:
	std::vector<std::unique_ptr<Kelvo_PFX_Effect>> m_axEffects;
	std::vector<std::unique_ptr<Kelvo_PFX_Effect_Template>> m_axTemplates;
	u32 m_uNextID = 1;
	bool m_bFull = false;
};
