#pragma once
// Movies: the player object, which plays one movie (a stream's, a movie-backed sample's) paused,
// running, looping, and full-screen movies ("FMV/" + name + ".bik"), played in a frame loop of their
// own until they end or are skipped. The full-screen movies' paths asked for are kept in order, so
// that what asked for a movie can be seen.
#include "Host/Bink/bink.h"
#include "Host/DVD/dvd.h"
#include "Host/OS/OSTypes.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

class Kelvo_Wii_Bink
{
public:
	// Plays the movie full screen with its sound track uTrackNo and returns when it has ended or was
	// skipped: 0, or -1 when it could not be opened.
	static s32 PlayFMV(const char* szName, u32 uTrackNo);
	// Sets the movie library up, once a run.
	static void Initialise();

	// Opens the movie by disc path, paused at its first frame: whether it is open.
	bool Create(const char* szPath);
	// Opens the movie that starts uOffset bytes into the disc file, paused: 1, or 0 when the file or
	// the movie cannot be opened or the movie is longer than uSize, the entry that holds it.
	s32 CreateFromResource(const char* szFilename, u32 uOffset, u32 uSize);
	void Play(bool bLooping);
	// Pauses and goes back to the first frame.
	void Stop();
	// Closes the movie (and a movie-backed sample's disc file).
	void Release();
	void Pause();
	void Resume();
	// The sound track's volume: round(32768 x fVolume).
	void SetVolume(f32 fVolume);
	// The group's volume changed: 32768 x group volume x m_fVolume, at least 100.
	void UpdateVolume();
	// Once a frame: the next frame when it is due, and the end of a movie that does not loop, once its
	// sound has played to its last sample.
	void Update();
	// Whether the movie's sound has been mixed to its end, or, should the mixer not run, whether the
	// sound's time after its last picture (and a mixer block) has passed since iLastShownAt, the time
	// that picture was shown.
	static bool SoundPlayedOut(HBINK pxBink, OSTime iLastShownAt);
	// Seconds; 0.0 while no movie is open.
	f32 GetLength() const { return m_pxBinkHandle ? m_fLength : 0.0f; }
	f32 GetPosition() const;
	// Whether a movie that does not loop reached its last frame (false while none is open).
	bool IsFinished() const { return m_pxBinkHandle && m_bFinished; }
	bool IsOpen() const { return m_pxBinkHandle != nullptr; }

	HBINK m_pxBinkHandle = nullptr;
	bool m_bLooping = false;
	bool m_bFinished = false;
	DVDFileInfo m_xFileInfo{};
	f32 m_fVolume = 0.0f;
	f32 m_fLength = 0.0f;
	SoundGroup m_eSoundGroup = SoundGroup_Music;

	static bool s_bInitialised;

	// The movies' paths asked for since the last ForgetMoviesAsked, oldest first.
	static u32 GetNumberOfMoviesAsked();
	static const char* GetMovieAsked(u32 uIndex);
	static void ForgetMoviesAsked();

private:
	void Finish();

	bool m_bFileOpen = false; // m_xFileInfo holds an open disc file
	bool m_bAtLastFrame = false; // a movie that does not loop shows its last picture, its sound playing on
	OSTime m_iLastFrameAt = 0;
};
