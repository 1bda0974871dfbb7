#pragma once
// One play of a sound event: the top-level controllers of the event's items (at most four), the
// controllers anywhere below that own a sound (at most four, moved and rescaled with the instance),
// where it plays and at what volume scale, and the phonon it plays for. The event system keeps 128 of
// them, addressed by handle.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Phonon;
class Kelvo_Sound_Event;
class Kelvo_Sound_Event_Controller;

class Kelvo_Sound_Event_Instance
{
public:
	static constexpr u32 kuMaxControllers = 4;

	Kelvo_Sound_Event_Instance();
	~Kelvo_Sound_Event_Instance();
	Kelvo_Sound_Event_Instance(const Kelvo_Sound_Event_Instance&) = delete;
	Kelvo_Sound_Event_Instance& operator=(const Kelvo_Sound_Event_Instance&) = delete;

	// Plays the event, at the position when one is given, at the volume scale. Simultaneous and variable
	// events start their first four items, any other type one item by its choice rule.
	void Play(const Kelvo_Sound_Event* pxEvent, const Kelvo_Vector_3* pxPosition, f32 fVolumeScale);
	// The phonon's event at the phonon's position, scale 1.0, its sounds shaped by the phonon.
	void Play(const Kelvo_Phonon* pxPhonon);
	// Releases every controller and forgets the phonon, the position and the scales.
	void Stop();
	// Playing while any top-level controller is active.
	void Update(bool bMixerChanged);
	// Moves the sounds that were positioned from the instance.
	void SetPosition(const Kelvo_Vector_3& xPosition);
	// Sets the sounds to their play volume x the scale (the mixer volume returns with its next change).
	void SetVolumeScale(f32 fScale);
	// Whether the event plays until stopped.
	bool IsLooping() const;
	// The event of the top-level controllers, or none.
	const Kelvo_Sound_Event* GetEvent() const;
	// The sounds go; the play goes on (see Kelvo_Sound_Event_Controller::DropSounds).
	void DropSounds();

	// The list of controllers that own a sound: appended while there is room, the last moving into the
	// place of one taken out.
	void AddPlayController(Kelvo_Sound_Event_Controller* pxController);
	void RemovePlayController(const Kelvo_Sound_Event_Controller* pxController);

	bool m_bNoExternalHandle = false;
	bool m_bPlaying = false;
	bool m_bUsePosition = false;
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	f32 m_fVolumeScale = 1.0f;
	f32 m_fPitchScale = 1.0f;
	const Kelvo_Phonon* m_pxPhonon = nullptr;
	Kelvo_Sound_Event_Controller* m_apxFirstController[kuMaxControllers] = {};
	Kelvo_Sound_Event_Controller* m_apxPlayController[kuMaxControllers] = {};
	u32 m_uNumPlayControllers = 0;
};
