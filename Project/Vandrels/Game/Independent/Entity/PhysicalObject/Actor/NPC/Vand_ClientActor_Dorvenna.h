#pragma once
// The client half of Dorvenna (classification 0x8023): an NPC client actor with her four flinch
// moves (the heavy hover flinch followed by its recovery, the medium fly and hover flinches), which
// start only when the server orders them. Her health bar reads her from the NPCs' list.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

class Vand_ClientActor_Dorvenna : public Vand_ClientActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x8023;

	explicit Vand_ClientActor_Dorvenna(u32 uGuid);
	~Vand_ClientActor_Dorvenna() override;

	// The client-creation row: the twin set up from the first client update; nothing from an update
	// shorter than the NPC's (the next whole update makes the twin).
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};
