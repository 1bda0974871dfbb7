#pragma once
// Movies: full-screen movies ("FMV/" + name + ".bik", played in a frame loop of their own until they
// end or are skipped), and player objects that play a movie's sound track on a voice (movie-backed
// samples) or as a stream. Decoding and drawing come with the movie player; until then a full-screen
// movie ends at once and no player object opens a movie. The full-screen movies' paths asked for are
// kept in order, so that what asked for a movie can be seen.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_Bink
{
public:
	// Returns when the movie has ended; uTrackNo picks its sound track.
	static void PlayFMV(const char* szName, u32 uTrackNo);
	// Sets the movie library up, once a run.
	static void Initialise();

	// Opens the movie that starts uOffset bytes into the disc file: 0 while no movie can be opened.
	s32 CreateFromResource(const char* szFilename, u32 uOffset, u32 uSize);
	void Play(bool bLooping);
	// The sound track's volume, 0.0 to 1.0.
	void SetVolume(f32 fVolume);
	// Closes the movie and its disc file.
	void Close();
	// Once a frame, from the sound platform's update.
	void Update();

	static bool s_bInitialised;

	// The movies' paths asked for since the last ForgetMoviesAsked, oldest first.
	static u32 GetNumberOfMoviesAsked();
	static const char* GetMovieAsked(u32 uIndex);
	static void ForgetMoviesAsked();
};
