#pragma once
// The per-actor state machine of moves, owned by its client actor. This declares what the actor and
// the game camera call: the current move, the pose a move publishes, the frame's update, the moves'
// messages, aborting and resetting. Choosing, starting and ending moves come with the moves; until
// then the update does nothing and no message is a move's.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Message;

class Vand_Movement_System
{
public:
	virtual ~Vand_Movement_System() = default;

	const Vand_Move* GetCurrentMove() const { return m_pxCurrentMove; }

	virtual void Update() {}
	// Whether the message (a move's start or abort) was the movement system's.
	virtual bool HandleMessage(const Kelvo_Message*) { return false; }
	virtual void AbortCurrentMove(bool) {}
	virtual void Reset() {}

	// Not owned here.
	const Vand_Move* m_pxCurrentMove = nullptr;
	// The place and facing the current move drives the actor to.
	Kelvo_Vector_3 m_xMovePosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xMoveOrientation = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
};
