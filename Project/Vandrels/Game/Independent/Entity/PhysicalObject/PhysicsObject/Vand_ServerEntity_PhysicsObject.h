#pragma once
// The game's physics objects on the server: crates, barrels and every other loose object of a level.
// This holds their registry, which the game's line of sight walks; the objects themselves (their
// chunk data, damage, the hand power's hold) come with the game objects.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Vand_ServerEntity_PhysicsObject : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;

	explicit Vand_ServerEntity_PhysicsObject(int iBBIndex);
	~Vand_ServerEntity_PhysicsObject() override;

	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	static Kelvo_Hashed_List<Vand_ServerEntity_PhysicsObject> s_xList;
};
