#pragma once
// The glass entity's collision shape: a collision box with nothing of its own.
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"

class Kelvo_Collision_Pane : public Kelvo_Collision_Box
{
public:
	using Kelvo_Collision_Box::Kelvo_Collision_Box;
};
