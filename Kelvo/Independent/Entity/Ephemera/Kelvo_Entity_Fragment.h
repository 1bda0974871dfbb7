#pragma once
// A plain fragment entity: a piece of a broken object, asked of the game by the fragment system. This
// game supplies none.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

class Kelvo_Entity_Fragment : public Kelvo_Entity_Renderable
{
public:
	// The game's hook (type, position, orientation, velocity): none in this game.
	static Kelvo_Entity_Fragment* Project_Create(u32 uType, const Kelvo_Vector_3& xPosition,
												 const Kelvo_Matrix_3x3& xOrientation, const Kelvo_Vector_3& xVelocity);
};
