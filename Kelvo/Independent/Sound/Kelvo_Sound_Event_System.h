#pragma once
// The sound events: the service through which the whole game plays sound events. It owns 128 event
// instances addressed by handle (0 to 127, -1 none). A caller that gives PlayEvent a place for the
// handle holds the instance until it stops it or gives it up; a fire-and-forget play frees itself at the
// first update after it has ended. An endless event plays only for a holder, since nothing else could
// ever stop it. Once a frame every instance in use is updated, after the mixer, whose change of volumes
// the instances pass on to their sounds.
//
// Every handle operation does nothing (and the queries answer false) before Initialise, after
// Shutdown, and for -1 or a handle outside 0 to 127.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Phonon;
class Kelvo_Sound_Event;
class Kelvo_Sound_Event_Instance;
class Kelvo_Tracking_Handle_List;
class Kelvo_Vector_3;

class Kelvo_Sound_Event_System
{
public:
	static constexpr int kiNumInstances = 128;

	// The mixer, the instances and their handles 0 to 127.
	static void Initialise();
	// The mixer back to "Default"; fire-and-forget plays stopped; held plays of level events stopped (the
	// store deletes those events next) and the sounds of the others dropped (the sound system destroys
	// every sound after this); then the level's events and samples go.
	static void Reset();
	static void Update();
	static void Shutdown();

	// Plays the event on a free instance, at the position when given, at the volume scale. With a place
	// for the handle, the caller holds the instance and the place receives its handle (-1 when none is
	// free or there is no event); whatever it held before is overwritten, not stopped.
	static void PlayEvent(const Kelvo_Sound_Event* pxEvent, int* piHandleOut, const Kelvo_Vector_3* pxPosition,
						  f32 fVolumeScale);
	// Stops the instance and frees the handle; the handle becomes -1.
	static void Stop(int& riHandleRef);
	// The holder gives the instance up: an endless one stops now, any other plays on and frees itself
	// when it ends. The handle becomes -1.
	static void FinishedWithHandle(int& riHandleRef);
	// An instance that has ended answers false until its holder stops it or gives it up.
	static bool IsPlaying(int iHandle);
	static bool IsLooping(int iHandle);
	static void UpdatePosition(int iHandle, const Kelvo_Vector_3& xPosition);
	static void SetVolumeScale(int iHandle, f32 fScale);

	// A held instance for a phonon with an event, nothing playing yet; -1 when none is free.
	static int CreatePhononInstance(const Kelvo_Phonon* pxPhonon);
	// Does nothing: sounds take a phonon's settings at its next play.
	static void UpdatePhononInstanceParameters(int iHandle, const Kelvo_Phonon* pxPhonon);
	// Stops the instance and plays the phonon's event on it.
	static void TriggerPhononInstanceEventPlay(int iHandle, const Kelvo_Phonon* pxPhonon);

	// The instance of a handle, or null (tests and the phonons' counts).
	static const Kelvo_Sound_Event_Instance* GetInstance(int iHandle);
	static int GetNumberInUse();

	static Kelvo_Sound_Event_Instance* s_pxActiveEventList;
	static Kelvo_Tracking_Handle_List* s_pxActiveEventHandleList;

private:
	static Kelvo_Sound_Event_Instance* Find(int iHandle);
	static void StopAndRelease(int iHandle);
	static void StopSelfFreeing();
};

// True during the instance updates of a frame in which the mixer computed new volumes.
extern bool g_bMixerChanged;
