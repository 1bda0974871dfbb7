#pragma once
// Physics objects that take damage and break, which the fourth character's mob attacks. This holds
// the registry by GUID and the recall of the mob that the game's message handler asks for; the
// object itself (health, mob slots, death) comes with the game objects. Until then an object has no
// mob slots, so a recall only marks that every member is called back. An object that a hand power let
// go of breaks at its next collision.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

class Vand_ServerEntity_DestructibleObject : public Vand_ServerEntity_PhysicsObject
{
public:
	static constexpr u32 kuHashSize = 32;

	explicit Vand_ServerEntity_DestructibleObject(int iBBIndex);
	~Vand_ServerEntity_DestructibleObject() override;

	// The physics object's update; then, when the object should explode at its next collision and its
	// body has hit something, its death.
	void Update() override;

	// Tells every member of the mob attacking the object to return; the slots become free.
	void RecallMobMembers();
	// The live object with the GUID: none for 999, for an unknown GUID or an object ready to be
	// destroyed.
	static Vand_ServerEntity_DestructibleObject* FindObject(u32 uGuid);

	u32 m_uNumMobMembers = 0;
	bool m_bRecallAllMobMembers = false;
	bool m_bExplodeOnNextCollision = false;

	static Kelvo_Hashed_List<Vand_ServerEntity_DestructibleObject> s_xList;
};
