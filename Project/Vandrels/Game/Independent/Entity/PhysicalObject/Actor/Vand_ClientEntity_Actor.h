#pragma once
// The client half of every actor (characters and non-player characters). This holds what the game
// camera and the server actor read: the velocity (the body's, or the rendered one without a body),
// the movement system whose current move the follow camera asks about, whether a flinch is playing,
// and the registry of client actors by GUID. Moves, health and animation come with the actors and
// moves.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"

class Vand_ClientEntity_Actor : public Vand_ClientEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;

	// The engine's client object is virtual: a deriving class names it with the GUID. Filed in s_xList.
	explicit Vand_ClientEntity_Actor(u32 uGuid);
	~Vand_ClientEntity_Actor() override;

	// The body's linear velocity per second, or the rendered velocity without a body.
	void GetCurrentVelocity(Kelvo_Vector_3& rxOut) const override;
	const Vand_Movement_System* GetMovementSystem() const { return &m_xMovementSystem; }
	bool IsFlinching() const { return m_bIsFlinching; }

	// Tovik, Jorv, Wenn, Halda and Tillow (a VAND_CHARACTER_TYPE).
	static bool IsPlayerCharacter(u32 eCharacterType);
	// The live client actor with the GUID; none for 999.
	static Vand_ClientEntity_Actor* FindEntity(u32 uGuid);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	Vand_Movement_System m_xMovementSystem;
	bool m_bIsFlinching = false;

	static Kelvo_Hashed_List<Vand_ClientEntity_Actor> s_xList;
};
