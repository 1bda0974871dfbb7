#pragma once
// The two stream slots (music and ambience play through them). The streams come with the movie player;
// until then the slots are set up and stopped with the sound platform and have nothing to update.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_StreamSound
{
public:
	static constexpr s32 kiNumStreams = 2;

	static void Initialise() {}
	static void Shutdown() {}
	static void Update() {}
	// A group's volume changed: each slot takes its group's.
	static void UpdateVolume() {}
};
