#pragma once
// The client half of Morvantides (classification 0x8026): an NPC client actor with the NPC's moves.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

class Vand_ClientActor_Morvantides : public Vand_ClientActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x8026;

	explicit Vand_ClientActor_Morvantides(u32 uGuid);
	~Vand_ClientActor_Morvantides() override;

	// The client-creation row: the twin set up from the first client update; nothing from an update
	// shorter than the NPC's (the next whole update makes the twin).
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};
