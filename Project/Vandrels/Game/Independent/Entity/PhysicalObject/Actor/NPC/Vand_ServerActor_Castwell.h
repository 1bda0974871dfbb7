#pragma once
// The server half of Castwell, the cameo character (classification 0x8025), driven by its own
// behaviour: it floats and dies as the floating bosses do (its body, when it has one, a sphere that
// feels no gravity; the physical object's death, without the character's death handling) and plays
// from the animation table 0x22CCB979. It never fires. Its record is the NPC's.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_FloatingBoss.h"

class Vand_ServerActor_Castwell : public Vand_ServerActor_FloatingBoss
{
public:
	static constexpr u16 CLASSIFICATION = 0x8025;
	static constexpr u32 kuAnimTable = 0x22CCB979u;

	explicit Vand_ServerActor_Castwell(u32 uGuid);
	~Vand_ServerActor_Castwell() override;

	// The factory's row: Castwell of the record's GUID, read from the NPC record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
};
