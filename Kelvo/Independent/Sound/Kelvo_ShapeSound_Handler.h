#pragma once
// The shape-sound registry: each shape's hit and destroyed sounds, and the destroyed sound played
// where an object of the shape breaks.
//
// This is its least form: it keeps the destroyed sounds asked for (how many, and the last shape and
// place); the registry, its chunk and the playing come with the sounds.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_ShapeSound_Handler
{
public:
	void PlayDestroyedSound(u32 uShapeHash, const Kelvo_Vector_3& xPosition)
	{
		++m_uDestroyedSoundsAskedFor;
		m_uLastDestroyedShape = uShapeHash;
		m_xLastDestroyedPosition = xPosition;
	}
	void Reset() { *this = Kelvo_ShapeSound_Handler(); }

	u32 m_uDestroyedSoundsAskedFor = 0;
	u32 m_uLastDestroyedShape = 0;
	Kelvo_Vector_3 m_xLastDestroyedPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
};
