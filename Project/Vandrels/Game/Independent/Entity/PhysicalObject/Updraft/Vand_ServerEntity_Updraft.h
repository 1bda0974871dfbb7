#pragma once
// Updrafts: columns of rising air placed in the level. They come with the game objects; the riders of
// air (the second character's server half while it glides) already ask for the sum at their position.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Vand_ServerEntity_Updraft
{
public:
	// The summed upward influence of every active updraft at the point; 0 while no updraft exists.
	static f32 GetTotalInfluence(const Kelvo_Vector_3&) { return 0.0f; }
};
