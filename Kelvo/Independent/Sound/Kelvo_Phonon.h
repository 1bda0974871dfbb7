#pragma once
// A placed sound emitter of the level (a phonon), kept by value in the phonon system's tree under its
// GUID. Level logic and cutscenes switch it on and off, retrigger it and move it; the sound system's
// update plays its event while it is active and within hearing range. Here the switches and the
// place: its event, falloff and playback come with the sound events.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Phonon
{
public:
	void Activate() { m_bIsActive = true; }
	void Deactivate() { m_bIsActive = false; }
	// Switches it on and asks for its event to be played at the next chance.
	void Trigger()
	{
		m_bIsActive = true;
		m_bShouldTrigger = true;
	}
	// Stores the place; an event instance it holds would be moved too (none is held yet).
	void SetPosition(const Kelvo_Vector_3& xPosition);

	u32 m_uGuid = 999;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	s32 m_iSoundEventHandle = -1; // -1: no event instance
	bool m_bShouldTrigger = true;
	bool m_bIsActive = false;
};
