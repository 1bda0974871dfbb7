#pragma once
// The client half of a parachutist of the flight mini-game (classification 0x802A): an NPC twin
// under its own classification, made from its server twin's first client update.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

class Vand_ClientActor_Parachute : public Vand_ClientActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x802A;

	explicit Vand_ClientActor_Parachute(u32 uGuid);
	~Vand_ClientActor_Parachute() override;

	// The client-creation row: the twin set up from the first client update; none from one too short.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};
