#pragma once
// One item of a sound event being played: a sample with its sound in the sound system, or an event
// whose items play on child controllers (at most four). A controller applies its event's random
// ranges, waits out the start delay, moves through an all-sequential list, restarts a looping event
// and keeps varying the volume and pitch of a variable event's items. Controllers come from one fixed
// pool of 128, taken when an item starts and given back when its play is over or stopped.
#include "Kelvo/Independent/Sound/Kelvo_Sound_PlayParams.h"

class Kelvo_Sound_Event;
class Kelvo_Sound_Event_Instance;
class Kelvo_Sound_Playable;
class Kelvo_Sound_Sample;
struct Kelvo_Sound_VariablePlayParams;

class Kelvo_Sound_Event_Controller
{
public:
	static constexpr u32 kuMaxChildren = 4;
	static constexpr int kiPoolSize = 128;

	// A controller from the pool, initialised; null when all 128 are in use.
	static Kelvo_Sound_Event_Controller* Take();
	// Gives the slot's controller back with its children and sound; the slot becomes null.
	static void Release(Kelvo_Sound_Event_Controller*& rpxSlot);
	static int GetNumberInUse();

	void Initialise();
	// Plays the item of the event for the instance; with bFillInParams the event's ranges are applied
	// first (the parameters before are kept to restart a looping event from). No item: nothing.
	void Play(const Kelvo_Sound_Playable* pxItem, bool bFillInParams, const Kelvo_Sound_Event* pxEvent,
			  Kelvo_Sound_Event_Instance* pxOwner);
	// Once a frame from the instance: the children first, then this item. Answers whether it is active.
	bool Update(bool bMixerChanged);
	bool IsPlaying() const;
	// Destroys the sound and takes the controller out of its instance's list of sounding controllers.
	void StopPlaying();
	void UpdateWhilePlaying(bool bMixerChanged);
	// The sound of the sample with the parameters, started now unless a delay is to run first.
	void CreateSound(const Kelvo_Sound_Sample* pxSample, bool bLooping, const Kelvo_Sound_PlayParams& rxParams);
	// Destroys the sounds of this controller and its children without ending the play: the next update
	// finds them over (a looping event then starts again).
	void DropSounds();

	const Kelvo_Sound_Event* m_pxEvent;
	Kelvo_Sound_Event_Instance* m_pxOwner;
	bool m_bSoundIsLooping;
	bool m_bSoundUsesPosition;
	bool m_bActive;
	bool m_bSoundStarted; // the sound has been started (a delayed sound only once its delay ran out)
	f32 m_fRemainingDelayTime;
	f32 m_fSoundPlayVolume;
	f32 m_fSoundPlayPitch;
	u32 m_uCurrentItem;
	Kelvo_Sound_PlayParams m_xPlayParams;
	Kelvo_Sound_PlayParams m_xInitialPlayParams;
	Kelvo_Sound_VariablePlayParams* m_pxVariablePlayParams;
	s32 m_iSoundSystemHandle;
	Kelvo_Sound_Event_Controller* m_apxNextController[kuMaxChildren];

private:
	void PlaySubEvent(const Kelvo_Sound_Event& rxSubEvent);
	void PlaySample(const Kelvo_Sound_Sample& rxSample);
	void PlaceSound(const Kelvo_Sound_PlayParams& rxParams);
	void Finish();
	void ReleaseChildren();
	void UpdateVariable(bool bMixerChanged);
	f32 MixedVolume(f32 fPlayVolume) const;
};
