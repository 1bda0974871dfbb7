#pragma once
// The client twin of the server physics object (classification 7): a client physical object that
// applies its server twin's client updates and adds nothing else. The engine's client lights and the
// game's client objects derive from it, the client physical object being a virtual base they share
// with the game's own client physical object; they pass the client physical object's other messages
// on to it themselves.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"

class Kelvo_ClientEntity_PhysicsObject : public virtual Kelvo_ClientEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 7;

	// Takes the pending client GUID.
	Kelvo_ClientEntity_PhysicsObject() { Classification = CLASSIFICATION; }

	// Message 90 applied at its server time, its place included (a payload shorter than the update
	// counts as none); any other message is not handled here.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override {}
};
