#pragma once
// One of the Grumbol boss's three hatches on the server (classification 0x8028): a game lift that
// hangs on a marker of the boss. It takes no damage of its own: a projectile's hit goes on to its
// parent (the boss, which counts the hits on the armed flap) with the flap as sender. Activation (3)
// and deactivation (4) reach its client twin, which becomes targetable or not; deactivation also
// switches the lift off. Players aim at the middle of what its twin shows.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ServerEntity_Lift.h"

class Vand_ServerEntity_GrumbolFlap : public Vand_ServerEntity_Lift
{
public:
	static constexpr u16 CLASSIFICATION = 0x8028;
	static constexpr u32 kuHashSize = 32;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr f32 kfHealth = 100.0f;

	// Health 100, filed in s_xList. A GUID of 999 takes a new run-time GUID.
	explicit Vand_ServerEntity_GrumbolFlap(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_GrumbolFlap() override;

	// A run-time flap, its first client update sent (which makes the twin).
	static Vand_ServerEntity_GrumbolFlap* Create();
	// The factory's row: read as any lift.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The twin's place plus the centre of its skin's box; without a twin the physical object's point.
	void GetTargetPoint(Kelvo_Vector_3& rxPoint) const override;

	static Vand_ServerEntity_GrumbolFlap* FindEntity(u32 uGuid);

	static Kelvo_Hashed_List<Vand_ServerEntity_GrumbolFlap> s_xList;
};
