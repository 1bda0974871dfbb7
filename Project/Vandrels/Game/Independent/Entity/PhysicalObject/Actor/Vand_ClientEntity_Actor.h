#pragma once
// The client half of every actor (characters and non-player characters). This holds what the game
// camera reads: the velocity (the body's, or the rendered one without a body) and the movement
// system whose current move the follow camera asks about. Moves, health and animation come with the
// actors and moves.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"

class Vand_ClientEntity_Actor : public Vand_ClientEntity_PhysicalObject
{
public:
	// The engine's client object is virtual: a deriving class names it with the GUID.
	explicit Vand_ClientEntity_Actor(u32 uGuid)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
	{
	}

	// The body's linear velocity per second, or the rendered velocity without a body.
	void GetCurrentVelocity(Kelvo_Vector_3& rxOut) const override;
	const Vand_Movement_System* GetMovementSystem() const { return &m_xMovementSystem; }

	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	Vand_Movement_System m_xMovementSystem;
};
