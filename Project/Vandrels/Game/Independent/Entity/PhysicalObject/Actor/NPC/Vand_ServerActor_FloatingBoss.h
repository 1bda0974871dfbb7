#pragma once
// What the two floating bosses, Dorvenna and Morvantides, share over the NPC server actor, and the
// floating cameo Castwell with them: a body that floats (gravity off) on a sphere proxy, the physical
// object's death in place of a character's (a boss's health running out ends no character: its level
// decides what follows), and the fire blast a boss's behaviour sends from a named marker of the twin's
// model. Each sets its own classification and animation table.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

class Vand_ServerActor_FloatingBoss : public Vand_ServerActor_NPC
{
public:
	// The fire blast: its speed (metres per second), its power, and how much higher than the point
	// it is aimed (gravity pulls it down along +Y on its way).
	static constexpr f32 kfFireSpeed = 15.0f;
	static constexpr f32 kfFirePower = 1.5f;
	static constexpr f32 kfFireLift = 0.3f;

	// With the GUID (999: the next game-created one), the classification and the animation table.
	Vand_ServerActor_FloatingBoss(u32 uGuid, u16 usClassification, u32 uAnimTable);
	~Vand_ServerActor_FloatingBoss() override;

	// The physical object's death alone: no character's death handling and no power drops.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;

	// One fire projectile (0x8043 to itself, kind 17, no target) from the marker of the twin's model
	// towards the point, aimed kfFireLift higher. Dropped, with the message handed back to the pool,
	// when the twin or its marker is missing; nothing when the pool is empty.
	void Fire(Kelvo_Vector_3 xDestination, u32 uMarker);
};
