#pragma once
// The game's particle effect: an entity effect that the game's effect kinds make follow a placement
// they are given. This class itself ignores it.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"

class Vand_PFX_Effect : public Kelvo_PFX_Entity_Effect
{
public:
	using Kelvo_PFX_Entity_Effect::Kelvo_PFX_Entity_Effect;
	using Kelvo_PFX_Entity_Effect::SetPosition;
	virtual void SetPosition(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&) {}
};
