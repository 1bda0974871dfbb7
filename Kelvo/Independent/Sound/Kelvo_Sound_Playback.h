#pragma once
// Where the engine's one-shot positional sounds go: a sound made at a place, its pitch, its start and
// the caller's handle given up so that it plays to its end. This least form of the sound player finds
// no sound to make (every handle is -1), so nothing plays; tests put a recorder in its place.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Sound_Playback
{
public:
	virtual ~Kelvo_Sound_Playback() = default;
	// A positional sound of the ID at the place (-1.0 for a range: the sound's own); -1 when none.
	virtual s32 Create3dSound(u32 uSoundID, const Kelvo_Vector_3& xPosition, f32 fInnerRange, f32 fOuterRange);
	virtual void SetSoundPitch(s32 iHandle, f32 fPitch);
	virtual void PlaySound(s32 iHandle, bool bLooped);
	// The handle given up (set to -1).
	virtual void FinishedWithSoundHandle(s32& riHandle);

	// The player in use (never null); tests replace it and put it back.
	static Kelvo_Sound_Playback* s_pxPlayback;
};
