#pragma once
// The server half of an object a character can use (a lever, a pickup, an interactive object). Every
// frame each active player walks s_xList and takes the object of the highest priority that accepts
// it as its use target; an object that refuses a character because it wants another one names that
// character (1 Jorv, 2 Tovik, 3 Wenn, 4 Tillow, 5 Halda), which the player's thought bubble shows.
// Here the registry and the operations the players call; each kind of object (its record, use area
// and use) comes with the game objects. Classification 0x8004.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

class Vand_ServerEntity_Actor;

class Vand_ServerEntity_UsableObject : public Vand_ServerEntity_PhysicsObject
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 CLASSIFICATION = 0x8004;
	// m_uUsableFlags, from the top bit; the 31 low bits are spare.
	static constexpr u32 kuAutoUse = 0x80000000u;

	explicit Vand_ServerEntity_UsableObject(int iBBIndex);
	~Vand_ServerEntity_UsableObject() override;

	// Whether the actor may use the object now. An object refusing the actor because another
	// character is needed writes that character into *puVandrelNeeded (when given) and leaves it
	// alone otherwise. The base accepts every actor.
	virtual bool CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded);
	// The actor uses the object; each kind of object says what that does, the base nothing.
	virtual void Use(Vand_ServerEntity_Actor*) {}
	// Among the objects that accept a character the highest priority wins; 0 is never chosen.
	virtual u32 GetPriority() const { return m_uPriority; }
	// Called when the object's trigger lets go; nothing here.
	virtual void OnUnTrigger() {}

	s32 GetUsableObjectType() const { return m_iUsableObjectType; }
	bool GetAutoUse() const { return (m_uUsableFlags & kuAutoUse) != 0; }

	// The live object with the GUID, or null (999 included).
	static Vand_ServerEntity_UsableObject* FindEntity(u32 uGuid);

	s32 m_iUsableObjectType = 0;
	u32 m_uPriority = 0;
	u32 m_uUsableFlags = 0;

	static Kelvo_Hashed_List<Vand_ServerEntity_UsableObject> s_xList;
};
