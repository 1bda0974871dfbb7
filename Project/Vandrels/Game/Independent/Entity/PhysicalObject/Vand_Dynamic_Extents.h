#pragma once
// The game's collision-extents handler, installed into the engine's dynamic extents at the game's
// late start-up: the shape's collision data first, then one of twelve fixed boxes chosen by the
// extents index (the actors' bounding-box types), then the entity's skin, else the game's default
// box 0.6 wide and deep and 2 tall. It always answers. The player code also asks it directly for the
// box of index 8.
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"

class Vand_Dynamic_Extents
{
public:
	static constexpr int kiNumberOfCollisionBoxes = 12;

	static const Kelvo_Collision_Object* GetCollisionObject_ExtentsHandler(int iBBIndex, unsigned int uShapeHash,
																		   unsigned int uGuid);

	static const Kelvo_Collision_Box s_xDefaultCollisionObject;
	static const Kelvo_Collision_Box s_axCollisionBoxes[kiNumberOfCollisionBoxes];
};
