#pragma once
// The server half of the bunny (classification 0x8011), an enemy NPC that damage alone cannot end.
// When its health runs out it does not die as a character does: it takes the physical object's death,
// lies dazed with its animation movement off and puts out its head, a pickup of its own, while its
// client twin shatters, lies shattered and reforms. The twin then asks for the initial health back
// (0x801E) and says it has reformed (0x803F): the head is withdrawn and the bunny stands up again. A
// player who takes the head while the bunny lies shattered ends it for good: it deactivates itself
// and fires the level's event 10012. The head is an entity of its own that the entity system owns.
//
// Made by the factory from an NPC record, or by the NPC spawner as a clone of a bunny; filed by GUID
// in s_xList (32 buckets), which the spawner asks.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

class Vand_ServerEntity_PickupObject;

class Vand_ServerActor_Bunny : public Vand_ServerActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x8011;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuSkin = 0xA04DDBC1u;
	// The head pickup's set-up.
	static constexpr f32 kfHeadPickupRadius = 2.0f;
	static constexpr u32 kuHeadUseSound = 0x893B99C1u;
	static constexpr u32 kuHeadPhysicalObjectFlags = 0x44;
	// Messages: shatter now (to the twin), reformed (from the twin).
	static constexpr u16 MSG_SHATTER = 0x803E;
	static constexpr u16 MSG_REFORMED = 0x803F;
	// The level event fired when a player has taken the head.
	static constexpr int kiEventHeadTaken = 10012;

	// With the GUID (999: the next game-created one): the head made and set up (none when it cannot be
	// made), the bunny's skin, filed in the NPCs' registries and its own.
	explicit Vand_ServerActor_Bunny(u32 uGuid);
	~Vand_ServerActor_Bunny() override;

	// The factory's row: the bunny of the record's GUID, read from the NPC record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 0x803F (reformed): the head withdrawn, the body colliding again, animation movement back on.
	// Everything else goes to the NPC.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Health at 0: the physical object's death, dazed with animation movement off, the head placed at
	// the bunny and activated, and 0x803E to the twin.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	// The NPC's update; then, while dazed, a head that has been taken ends the bunny (message 4 to
	// itself and event 10012), and the body is held still.
	void Update() override;
	// The NPC's respawn, with animation movement back on.
	void Respawn(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation) override;

	// The live bunny with the GUID; none for 999.
	static Vand_ServerActor_Bunny* FindEntity(u32 uGuid);

	Vand_ServerEntity_PickupObject* m_pxBunnyHeadPickupObject = nullptr; // owned by the entity system

	static Kelvo_Hashed_List<Vand_ServerActor_Bunny> s_xList;

private:
	// A payload-free message from the bunny to uTo; nothing when the pool is empty.
	void SendPlain(u16 usMsgID, u32 uTo) const;
	void SetUseAnimMovement(bool bSet);
};
