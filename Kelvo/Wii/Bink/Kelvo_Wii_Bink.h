#pragma once
// Full-screen movies: "FMV/" + name + ".bik", played in a frame loop of their own until they end or
// are skipped. Decoding and drawing come with the movie player; until then a movie ends at once.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_Bink
{
public:
	// Returns when the movie has ended; uTrackNo picks its sound track.
	static void PlayFMV(const char* szName, u32 uTrackNo);
};
