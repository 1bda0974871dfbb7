#pragma once
// What the engine asks of the sound system to play a sound once, where the sound system's own players
// are not yet in place: a sound ID from its name hash, a positional one-shot, and the sound events
// (a sound event found by name hash, and played at a place). This form knows no sound and no event,
// so nothing plays; tests put a recorder in its place.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Sound_Requests
{
public:
	virtual ~Kelvo_Sound_Requests() = default;
	// The sound ID of a sound's name hash, 0 for none.
	virtual u32 GetSoundIDFromHash(u32) { return 0; }
	virtual void PlayOneShotSound(u32, const Kelvo_Vector_3&, f32 /*fOuterRadius*/, f32 /*fInnerRadius*/, f32 /*fVolume*/,
								  f32 /*fPitch*/)
	{
	}
	// Whether a sound event of the hash exists; rbEndlessPlayback tells whether it plays until stopped.
	virtual bool FindEvent(u32, bool& /*rbEndlessPlayback*/) { return false; }
	// Plays the event at the place with the volume scale; no handle is kept.
	virtual void PlayEvent(u32, const Kelvo_Vector_3&, f32) {}

	// The requests in use (never null); tests replace it and put it back.
	static Kelvo_Sound_Requests* s_pxRequests;
};
