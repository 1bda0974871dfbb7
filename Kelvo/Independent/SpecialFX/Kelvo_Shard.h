#pragma once
// One glass shard: a loose textured triangle with a velocity at each corner, the rest lengths of its
// edges, its remaining life and the time it stays still.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Kelvo_Shard
{
	f32 m_fLifeTimeRemaining = 0.0f;
	Kelvo_Vector_3 m_axVertices[3];
	Kelvo_Vector_3 m_axVelocities[3];
	f32 m_fTimeToStayStill = 0.0f; // while above 0 the shard does not move
	f32 m_afU[3] = {0.0f, 0.0f, 0.0f};
	f32 m_afV[3] = {0.0f, 0.0f, 0.0f};
	f32 m_afEdgeLengths[3] = {0.0f, 0.0f, 0.0f}; // corners 0-1, 1-2, 2-0

	// Advances the corners by dt, keeps the edge lengths and works out the velocities from the
	// displacement; a shard slow enough comes to rest for the rest of its life.
	void Move(f32 dt);
};
