#pragma once
// The per-actor state machine of moves. This holds what the game camera reads: the move it is
// running, if any. Choosing, starting and ending moves come with the actors and moves.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Movement_System
{
public:
	const Vand_Move* GetCurrentMove() const { return m_pxCurrentMove; }

	// Not owned here.
	const Vand_Move* m_pxCurrentMove = nullptr;
};
