#pragma once
// A placed sound emitter of the level (a phonon), kept by value in the phonon system's tree under its
// GUID: a position with a sound event, a hearing radius or a box-shaped falloff, optional gating by a
// bounding box and an orientation, and the rules for playing again. Level logic and cutscenes switch it
// on and off, retrigger it and move it; each frame the sound system's update plays its event while it
// is active and within hearing range.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_Sound_Event;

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
	// Stores the place and passes it to the event instance it holds. Sounds already playing keep the
	// place they were started at: they were placed from the phonon, not from the instance.
	void SetPosition(const Kelvo_Vector_3& xPosition);
	// The hearing distance: the outer half-extents' length with cuboid falloff, else the outer radius.
	void CalculateLargestRadius();

	u32 m_uGuid = 999;
	const Kelvo_Sound_Event* m_pxEvent = nullptr;
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	f32 m_fInnerRadius = 0.0f, m_fOuterRadius = 0.0f;
	Kelvo_Vector_3 m_xInnerCuboidRadius{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xOuterCuboidRadius{0.0f, 0.0f, 0.0f};
	f32 m_fLargestRadius = 0.0f;
	Kelvo_Bounding_Box m_xBoundingBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	Kelvo_Quat m_xOrient{0.0f, 0.0f, 0.0f, 1.0f};
	bool m_bUseCuboidFalloff = false;
	bool m_bStartsActive = false;
	bool m_bUseBoundingBox = false, m_bInvertBoundingBox = false;
	bool m_bUseOrient = false;
	bool m_bRetriggerable = false;
	bool m_bUseRetriggerRadius = false;
	f32 m_fRetriggerRadius = 0.0f;
	bool m_bUseRetriggerBoundingBox = false;
	Kelvo_Bounding_Box m_xRetriggerBoundingBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	s32 m_iSoundEventHandle = -1; // -1: no event instance
	bool m_bShouldTrigger = true;
	bool m_bHasChanged = false;
	bool m_bIsActive = false;
};
