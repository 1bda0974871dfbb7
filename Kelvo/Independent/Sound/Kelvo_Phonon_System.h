#pragma once
// The placed sound emitters (phonons) of a level. They come with the sound events; until then the sound
// system starts, silences, resets, updates and stops a service with no emitters.

class Kelvo_Phonon_System
{
public:
	static void Initialise() {}
	static void Silence() {}
	static void Reset() {}
	static void Update() {}
	static void Shutdown() {}
};
