/*
 * Passes an emitter's moves on to the event instance it holds, and works out how far away it can
 * be heard.
 */
#include "Kelvo/Independent/Sound/Kelvo_Phonon.h"

#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"

void Kelvo_Phonon::SetPosition(const Kelvo_Vector_3& xPosition)
{
	m_xPosition = xPosition;
	if (m_iSoundEventHandle != -1)
		Kelvo_Sound_Event_System::UpdatePosition(m_iSoundEventHandle, xPosition);
}

void Kelvo_Phonon::CalculateLargestRadius()
{
	// Outer half-extents of 3, 4 and 12 give 13, the distance to the box's corner, so a sphere of
	// this radius encloses the box.
	m_fLargestRadius = m_bUseCuboidFalloff ? m_xOuterCuboidRadius.Magnitude() : m_fOuterRadius;
}
