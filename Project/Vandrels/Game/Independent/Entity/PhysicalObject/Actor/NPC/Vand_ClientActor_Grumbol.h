#pragma once
// The client half of the Grumbol boss (classification 0x8021): an NPC twin under its own
// classification (page 0 of its animation table, its shape, skin and animations its own), made from
// its server twin's first client update.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

class Vand_ClientActor_Grumbol : public Vand_ClientActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x8021;

	explicit Vand_ClientActor_Grumbol(u32 uGuid);
	~Vand_ClientActor_Grumbol() override;

	// The client-creation row: the twin set up from the first client update; none from one too short.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};
