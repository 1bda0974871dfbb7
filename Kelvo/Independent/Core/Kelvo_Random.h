#pragma once
// The engine's two random-number generators. s_xSharedGenerator is the general source of randomness
// of engine and game; s_xSeededGenerator is a second stream, which the game resets to the start
// state during its own start-up. Both start at high = -1, low = 0, from their static initialisers
// and again in Initialise (engine early start-up).
#include "Kelvo/Independent/Core/Kelvo_RandomGenerator.h"

class Kelvo_Random
{
public:
	static Kelvo_RandomGenerator s_xSharedGenerator;
	static Kelvo_RandomGenerator s_xSeededGenerator;

	static void Initialise();
};
