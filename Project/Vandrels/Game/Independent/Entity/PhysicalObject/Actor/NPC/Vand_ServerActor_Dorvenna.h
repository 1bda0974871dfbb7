#pragma once
// The server half of Dorvenna (classification 0x8023), the two-headed dragon boss: a floating boss
// that a gamescene behaviour moves and whose attack episodes breathe fire through Fire. She picks her
// own flinches: a gum shot makes her fly aside while a gamescene drives her and hover aside otherwise,
// Tovik's ball knocks her heavily, and nothing else (a punch included) makes her flinch.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_FloatingBoss.h"

class Vand_ServerActor_Dorvenna : public Vand_ServerActor_FloatingBoss
{
public:
	static constexpr u16 CLASSIFICATION = 0x8023;
	static constexpr u32 kuAnimTable = 0x4775C7CBu;

	explicit Vand_ServerActor_Dorvenna(u32 uGuid);
	~Vand_ServerActor_Dorvenna() override;

	// The factory's row: the dragon of the record's GUID, read from the NPC record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// The move ID of her flinch for the blow, 0 for none.
	u32 ChooseDamageFlinchMove(const Vand_Msg_Damage* pxMsg) override;
};
