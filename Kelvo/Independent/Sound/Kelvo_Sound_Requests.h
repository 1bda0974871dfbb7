#pragma once
// What the engine asks of the sound system to make a sound: a positional sound made by ID with a handle
// (its pitch set, started, and the handle given up so that it plays to its end), a sound ID from its
// name hash and a positional one-shot that keeps no handle, and the sound events (a sound event found
// by name hash, and played at a place). This form passes them to the sound system and the sound
// events. Tests put a recorder in its place.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Sound_Requests
{
public:
	virtual ~Kelvo_Sound_Requests() = default;
	// A positional sound of the ID at the place (-1.0 for a range: the sound's own); -1 when none.
	virtual s32 Create3dSound(u32 uSoundID, const Kelvo_Vector_3& xPosition, f32 fInnerRange, f32 fOuterRange);
	virtual void SetSoundPitch(s32 iHandle, f32 fPitch);
	virtual void PlaySound(s32 iHandle, bool bLooped);
	// The handle given up (set to -1).
	virtual void FinishedWithSoundHandle(s32& riHandle);
	// The sound ID of a sound's name hash, 0 for none.
	virtual u32 GetSoundIDFromHash(u32 uHash);
	virtual void PlayOneShotSound(u32 uSoundID, const Kelvo_Vector_3& xPosition, f32 fOuterRadius, f32 fInnerRadius,
								  f32 fVolume, f32 fPitch);
	// Whether a sound event of the hash exists; rbEndlessPlayback tells whether it plays until stopped.
	virtual bool FindEvent(u32 uHash, bool& rbEndlessPlayback);
	// Plays the event at the place with the volume scale; no handle is kept.
	virtual void PlayEvent(u32 uHash, const Kelvo_Vector_3& xPosition, f32 fVolumeScale);

	// The requests in use (never null); tests replace it and put it back.
	static Kelvo_Sound_Requests* s_pxRequests;
};
