#pragma once
// The client twin of a lift: a client physical object that shows its server's pose from the client
// updates and handles nothing else.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"

class Kelvo_ClientEntity_Lift : public virtual Kelvo_ClientEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 21;

	// Takes the pending client GUID.
	Kelvo_ClientEntity_Lift() { Classification = CLASSIFICATION; }

	void Update() override {}
	// Message 90 applied at its server time (a shorter payload counts as none); any other message
	// answers false.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
};
