#pragma once
// The server half of an entity with a place in the world and, usually, a physics body. This holds
// what the physics' collision lookups and the line-of-sight tests read: the registry of all server
// physical objects by GUID, each object's skin (the name hash of its skin, 0 for none), its extents
// type, its physics body (owned) and its flags. The rest of the class (chunk data, client updates,
// links) comes with the entity framework.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Physics_Object;

class Kelvo_ServerEntity_PhysicalObject : public Kelvo_Entity_Server
{
public:
	static constexpr u32 kuHashSize = 32;

	// Flags of m_uPhysicalObjectFlags that the line of sight reads.
	static constexpr u32 kuFlagNoModelNoCollision = 0x10;
	static constexpr u32 kuFlagIgnoredByLOS = 0x1000;

	u32 m_uSkinID = 0;
	s32 m_iBBIndex;
	Kelvo_Physics_Object* m_pxDynamicObject = nullptr; // owned: released with the object
	u32 m_uPhysicalObjectFlags = 0;
	f32 m_fHealth = 0.0f;

	// With GUID 999 a new GUID is drawn; the object is filed in s_xList.
	explicit Kelvo_ServerEntity_PhysicalObject(int iBBIndex, u32 uGuid = 999);
	~Kelvo_ServerEntity_PhysicalObject() override;

	void SetBBIndex(int iBBIndex) { m_iBBIndex = iBBIndex; }
	// The body's place; the origin and the identity without a body.
	virtual const Kelvo_Vector_3& GetPosition() const;
	virtual const Kelvo_Matrix_3x3& GetOrientation() const;
	// The ray against the body's collision volume: no hit for the entity the ray ignores, for flags
	// 0x10 or 0x1000, or without a body or volume. A hit nearer than the output's lowers it and names
	// this object.
	virtual bool LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const;
	// The live object with the GUID: none for 999, for an unknown GUID or for an object ready to be
	// destroyed.
	static Kelvo_ServerEntity_PhysicalObject* FindEntity(u32 uGuid);

	static Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> s_xList;
};
