#pragma once
// The server half of the bunny, an enemy NPC: here only its class and its registry, by GUID, which
// the NPC spawner asks whether a base NPC is a bunny. Its pickup and its ways come with the AI.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

class Vand_ServerActor_Bunny : public Vand_ServerActor_NPC
{
public:
	static constexpr u32 kuHashSize = 16;

	// With the GUID (999: the next game-created one), filed in both registries.
	explicit Vand_ServerActor_Bunny(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
	{
		s_xList.Add(this);
	}
	~Vand_ServerActor_Bunny() override;

	// The live bunny with the GUID; none for 999.
	static Vand_ServerActor_Bunny* FindEntity(u32 uGuid);

	static Kelvo_Hashed_List<Vand_ServerActor_Bunny> s_xList;
};
