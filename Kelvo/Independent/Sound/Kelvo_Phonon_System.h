#pragma once
// The placed sound emitters (phonons) of a level, in one handler keyed by GUID. Their playback comes
// with the sound events; until then the sound system starts, silences, updates and stops a service
// whose phonons only keep their switches and places, and a reset frees them.
#include "Kelvo/Independent/Sound/Kelvo_Phonon_Handler.h"

class Kelvo_Phonon_System
{
public:
	static constexpr u32 kuFirstGuid = 100000;

	static void Initialise() {}
	static void Silence() {}
	// Frees every phonon; GUIDs are handed out from kuFirstGuid again.
	static void Reset();
	static void Update() {}
	static void Shutdown() { Reset(); }

	static Kelvo_Phonon_Handler s_xHandler;
	// The next GUID handed to a phonon that asks for one.
	static u32 s_uNextGuid;
};
