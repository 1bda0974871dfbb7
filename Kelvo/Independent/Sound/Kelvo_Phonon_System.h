#pragma once
// The placed sound emitters (phonons) of a level, in one handler keyed by GUID. The sound system starts
// them, resets them before every level (before the sound events), walks them once a frame after the
// sound events, and silences and then frees them at shutdown.
#include "Kelvo/Independent/Sound/Kelvo_Phonon_Handler.h"

class Kelvo_Phonon_System
{
public:
	static constexpr u32 kuFirstGuid = 100000;

	static void Initialise() {}
	// Every phonon's instance stopped.
	static void Silence();
	// Every phonon silenced and freed; GUIDs are handed out from kuFirstGuid again.
	static void Reset();
	static void Update();
	static void Shutdown() { Reset(); }

	static Kelvo_Phonon_Handler s_xHandler;
	// The next GUID handed to a phonon that asks for one.
	static u32 s_uNextGuid;
	// While set, every phonon gives up its instance at its step. Nothing sets it.
	static bool s_bDisablePhonons;
	// The phonons playing after the last frame's step; a statistic that nothing reads.
	static u32 s_uNumPlayingPhonons;
};
