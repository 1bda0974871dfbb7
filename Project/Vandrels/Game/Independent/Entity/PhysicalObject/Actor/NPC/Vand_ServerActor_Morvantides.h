#pragma once
// The server half of Morvantides (classification 0x8026), the playwright boss: a floating boss that a
// gamescene behaviour moves and whose shooting episodes fire through Fire. He flinches as any NPC does.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_FloatingBoss.h"

class Vand_ServerActor_Morvantides : public Vand_ServerActor_FloatingBoss
{
public:
	static constexpr u16 CLASSIFICATION = 0x8026;
	static constexpr u32 kuAnimTable = 0x22CCB979u;

	explicit Vand_ServerActor_Morvantides(u32 uGuid);
	~Vand_ServerActor_Morvantides() override;

	// The factory's row: the playwright of the record's GUID, read from the NPC record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
};
