#pragma once
// Music: the primary music slot. The streams come with the sound system; until then the slot only
// keeps which track it plays, at what volume, whether it loops, the fade it was asked for and whether
// it is paused, and its frame update has nothing to do.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum Kelvo_Music_TrackID : u32
{
	KELVO_MUSIC_TRACK_NONE = 0,
};

class Kelvo_Music_System
{
public:
	static Kelvo_Music_TrackID GetCurrentTrack() { return s_eCurrentTrack; }
	// Switches the primary slot to the track, cross-fading over fCrossfadeTime seconds.
	static void Play(Kelvo_Music_TrackID eTrack, f32 fVolume, bool bLoop, f32 fCrossfadeTime);
	// Stops the primary track, at once (0) or over the fade time.
	static void Stop(f32 fFadeTime);
	// With the sound system: nothing to set up or free while the slot only keeps what it was asked.
	static void Initialise() {}
	static void Shutdown() {}
	// Once per frame.
	static void Update();
	// Pauses the music, or lets it go on.
	static void Pause(bool bPause);
	static bool IsPaused() { return s_bPaused; }

	static f32 GetCurrentVolume() { return s_fCurrentVolume; }
	static bool IsLooping() { return s_bLooping; }
	static f32 GetFadeTime() { return s_fFadeTime; }

private:
	static Kelvo_Music_TrackID s_eCurrentTrack;
	static f32 s_fCurrentVolume;
	static bool s_bLooping;
	static f32 s_fFadeTime;
	static bool s_bPaused;
};
