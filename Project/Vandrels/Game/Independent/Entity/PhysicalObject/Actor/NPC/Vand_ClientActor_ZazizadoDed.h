#pragma once
// The client half of the stubborn ape boss (classification 0x8020): an NPC twin under its own
// classification (page 0 of its animation table, its shape, skin and animations its own), made from
// its server twin's first client update. Its barrels are projectiles of their own.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

class Vand_ClientActor_ZazizadoDed : public Vand_ClientActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x8020;

	explicit Vand_ClientActor_ZazizadoDed(u32 uGuid);
	~Vand_ClientActor_ZazizadoDed() override;

	// The client-creation row: the twin set up from the first client update; none from one too short.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};
