#pragma once
// The display hand of a running hand power: a physics object with the hand's model that stands for
// the hand in the world, moved by the velocity the power gives it and carrying the held object. There
// is at most one at a time (s_pxTheHand). Blows do not reach it: damage messages are taken and
// ignored.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

class Vand_ServerEntity_HandOfZantor_Hand : public Vand_ServerEntity_PhysicsObject
{
public:
	// The engine's physics-object classification, so that the entity system updates it.
	static constexpr u16 CLASSIFICATION = 7;

	// A new GUID; no body yet. Becomes s_pxTheHand.
	Vand_ServerEntity_HandOfZantor_Hand();
	// Clears s_pxTheHand when it is this hand.
	~Vand_ServerEntity_HandOfZantor_Hand() override;

	// Damage (0x8040) is handled and ignored; everything else is the physics object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	static inline Vand_ServerEntity_HandOfZantor_Hand* s_pxTheHand = nullptr;
};
