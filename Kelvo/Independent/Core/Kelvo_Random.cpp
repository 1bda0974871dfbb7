/*
 * Defines the two generators and puts both in the same start state, from which equal calls draw
 * equal values in either stream.
 */
#include "Kelvo/Independent/Core/Kelvo_Random.h"

// Constant-initialised: valid before any other static initialiser runs.
constinit Kelvo_RandomGenerator Kelvo_Random::s_xSharedGenerator;
constinit Kelvo_RandomGenerator Kelvo_Random::s_xSeededGenerator;

void Kelvo_Random::Initialise()
{
	s_xSharedGenerator.Seed(Kelvo_RandomGenerator::StartHigh, Kelvo_RandomGenerator::StartLow);
	s_xSeededGenerator.Seed(Kelvo_RandomGenerator::StartHigh, Kelvo_RandomGenerator::StartLow);
}
