#pragma once
// The game's server actor: the base of the player characters and the non-player characters. Here
// what the game's entity hooks use: the character it is, its brain, and moving it at once. The rest
// (health and damage, moves, allegiance, respawn) comes with the actors.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Quor_Project_Brain;

enum VAND_CHARACTER_TYPE : u32
{
	VAND_CHARACTER_TYPE_GENERIC_ACTOR = 0,
	VAND_CHARACTER_TYPE_TOVIK = 1,
	VAND_CHARACTER_TYPE_JORV = 2,
	VAND_CHARACTER_TYPE_WENN = 3,
	VAND_CHARACTER_TYPE_HALDA = 4,
	VAND_CHARACTER_TYPE_WHITE_RABBIT = 5,
	VAND_CHARACTER_TYPE_TILLOW = 6,
	NUM_VAND_CHARACTER_TYPES = 7,
};

class Vand_ServerEntity_Actor : public Vand_ServerEntity_PhysicalObject
{
public:
	// With GUID 999 a new GUID is drawn. The engine's bases are virtual: a deriving class names them.
	explicit Vand_ServerEntity_Actor(int iBBIndex, u32 uGuid = 999)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(iBBIndex, uGuid)
	{
	}

	// Moves the actor at once to the position and orientation (its body, when it has one).
	virtual void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bForce);

	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	VAND_CHARACTER_TYPE m_eCharacterType = VAND_CHARACTER_TYPE_GENERIC_ACTOR;
	Quor_Project_Brain* m_pxBrain = nullptr;
};
