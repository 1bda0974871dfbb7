#pragma once
// The server half of an entity with a place in the world and, usually, a physics body. This holds
// what the physics' collision lookups read: the registry of all server physical objects by GUID,
// each object's skin (the name hash of its skin, 0 for none) and its extents type. The rest of the
// class (its body, chunk data, client updates) comes with the entity framework.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_ServerEntity_PhysicalObject : public Kelvo_Entity_Server
{
public:
	static constexpr u32 kuHashSize = 32;

	u32 m_uSkinID = 0;
	s32 m_iBBIndex;

	// A new GUID is drawn; the object is filed in s_xList.
	explicit Kelvo_ServerEntity_PhysicalObject(int iBBIndex);
	~Kelvo_ServerEntity_PhysicalObject() override;

	void SetBBIndex(int iBBIndex) { m_iBBIndex = iBBIndex; }
	// The live object with the GUID: none for 999, for an unknown GUID or for an object ready to be
	// destroyed.
	static Kelvo_ServerEntity_PhysicalObject* FindEntity(u32 uGuid);

	static Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> s_xList;
};
