#pragma once
// The base of every game object and actor on the server. This holds what the game's collision-extents
// handler reads: the registry of the game's server physical objects by GUID. The rest (health,
// resistance, damage) comes with the game's objects.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

class Vand_ServerEntity_PhysicalObject : public Kelvo_ServerEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_PhysicalObject(int iBBIndex, u32 uGuid = 999);
	~Vand_ServerEntity_PhysicalObject() override;

	// The live object with the GUID: none for 999, for an unknown GUID or for an object ready to be
	// destroyed.
	static Vand_ServerEntity_PhysicalObject* FindEntity(u32 uGuid);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	static Kelvo_Hashed_List<Vand_ServerEntity_PhysicalObject> s_xList;
};
