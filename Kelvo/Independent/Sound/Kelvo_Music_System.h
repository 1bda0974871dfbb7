#pragma once
// Music: tracks played as streams in the music group, in two slots, the primary (the current track)
// and the secondary (the track fading out). Starting a track moves the old primary into the secondary
// slot, where it fades out, while the new one fades in. Fades run on the real frame time; the volume
// follows the mixer's "music" channel. Tracks play on across a level reset until they are stopped.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum Kelvo_Music_TrackID : u32
{
	KELVO_MUSIC_TRACK_NONE = 0,
	KELVO_NUM_MUSIC_TRACKS = 1,
};

class Kelvo_Music_System
{
public:
	class ActiveTrack
	{
	public:
		enum State : u32
		{
			ATS_NONE = 0,
			ATS_PLAYING = 1,
			ATS_FADING_UP = 2,
			ATS_FADING_DOWN = 3,
			ATS_FADING_DOWN_TO_PAUSE = 4,
			ATS_PAUSED = 5,
			ATS_MAX = 6,
		};

		// Stops and releases the stream; no track, not looping, no file (timer and volume stay).
		void Clear();
		void Update(bool bMixerVolumeChanged);
		void Pause(bool bInstant);
		void Resume(bool bInstant);
		// Gain x volume x bias x the mixer's music volume, to the stream.
		void SetVolume(f32 fGain) const;
		void StartFade(State eState, f32 fTime);
		// The fade's gain: 1 - t^2 up, 1 - (1 - t)^2 down, t the share of the fade still to run.
		f32 FadeGain() const;
		bool HasStream() const { return m_iStreamingSoundHandle != -1; }

		State m_eState = ATS_NONE;
		Kelvo_Music_TrackID m_eTrackID = KELVO_MUSIC_TRACK_NONE;
		s32 m_iStreamingSoundHandle = -1;
		bool m_bLoop = false;
		f32 m_fTimer = 0.0f;
		f32 m_fStateTime = 0.0f;
		u32 m_uFilenameHash = 0;
		f32 m_fVolume = 1.0f;
	};

	static void Initialise();
	// Fades the primary track out over 1 s and frees both slots (the streams stop with the sound system).
	static void Shutdown();
	// Once a frame, from the sound system.
	static void Update();
	// Starts the file's track in a new primary slot, cross-fading over fCrossfadeTime seconds.
	static void Play(const char* pszFilename, f32 fVolume, bool bLoop, f32 fCrossfadeTime);
	// The numbered track (from the track table); KELVO_MUSIC_TRACK_NONE only stops the current one, and
	// a number with no entry in the table is ignored.
	static void Play(Kelvo_Music_TrackID eTrack, f32 fVolume, bool bLoop, f32 fCrossfadeTime);
	// Stops the primary track, at once (0) or fading out over the time.
	static void Stop(f32 fFadeTime);
	// Clears the secondary slot at once: false when it had no stream.
	static bool StopSecondary();
	// Pauses (resumes) both slots: at once, or fading over 0.5 s.
	static void Pause(bool bInstant);
	static void Unpause(bool bInstant);

	static Kelvo_Music_TrackID GetCurrentTrack();
	static void GetCurrentTrackData(Kelvo_Music_TrackID& reTrack, bool& rbLoop);
	// 0 when the primary slot has no stream.
	static u32 GetCurrentTrackHash();
	static f32 GetCurrentTrackPosition();
	static f32 GetCurrentTrackLength();
	static bool IsCurrentTrackFading();
	static bool IsCurrentTrackLooping();
	static s32 GetNumberOfSoundHandlesUsed();

	// The slots (tests): the primary is s_axActiveTracks[s_uPrimaryTrack].
	static ActiveTrack* s_axActiveTracks;
	static u32 s_uPrimaryTrack;
	static f32 s_fCurrentTrackVolumeBias;
	static f32 s_fMixerVolume;
	static const char* s_szPath;
	static const char* const s_aszFilenames[KELVO_NUM_MUSIC_TRACKS];

private:
	static ActiveTrack& Primary() { return s_axActiveTracks[s_uPrimaryTrack]; }
	static ActiveTrack& Secondary() { return s_axActiveTracks[1 - s_uPrimaryTrack]; }
	static void Swap() { s_uPrimaryTrack = 1 - s_uPrimaryTrack; }
	static void PlayInternal(const char* pszFilename, Kelvo_Music_TrackID eTrack, f32 fVolume, bool bLoop,
							 f32 fCrossfadeTime);
};
