#pragma once
// The client twin of a Grumbol hatch: a game client lift filed under classification 7 that becomes
// targetable on activation (3) and stops being so on deactivation (4).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ClientEntity_Lift.h"

class Vand_ClientEntity_GrumbolFlap : public Vand_ClientEntity_Lift
{
public:
	static constexpr u16 SERVER_CLASSIFICATION = 0x8028;
	static constexpr u16 CLASSIFICATION = 7;
	static constexpr u32 kuHashSize = 32;

	Vand_ClientEntity_GrumbolFlap();
	~Vand_ClientEntity_GrumbolFlap() override;

	// The twin, handed the creation message, its shape placed.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	static Vand_ClientEntity_GrumbolFlap* FindEntity(u32 uGuid);

	static Kelvo_Hashed_List<Vand_ClientEntity_GrumbolFlap> s_xList;
};
