#pragma once
// The platform's input set-up: starts the remote libraries, creates the four remote controllers
// (Kelvo_Wii_Controller, one per channel) and registers the motion-gesture tuning variables
// "WiiControls.GestureTuning.*", which the controllers read live.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_Input
{
public:
	static constexpr u32 NUM_CHANNELS = 4;
	static constexpr u32 NUM_SAMPLES = 16; // the sample buffer each read fills

	static void Initialise();

	// The allocator pair handed to the remote library: second-bank memory, running out is fatal.
	static void* WPAD_Alloc(u32 uSize);
	static u8 WPAD_Free(void* pBlock);

	static bool s_bInitialised; // cleared by the input system's shutdown

	// The tuning variables, with their defaults and the console's limits beside the registration.
	static f32 s_fRemoteFlickThreshold;	  // one-direction flick, remote
	static f32 s_fNunchuckFlickThreshold; // one-direction flick, nunchuk
	static u32 s_uMinRemoteShakes;		  // spikes for a remote shake
	static u32 s_uMinNunchuckShakes;	  // spikes for a nunchuk shake
	static u32 s_uMinBothShakes;		  // spikes on each hand for a shake of both
	static f32 s_fTimerBetweenToggle;	  // seconds after a shake of both with no shake reported
	static f32 s_fFlicks;				  // any-direction flick, remote
	static f32 s_fShakes;				  // shake, remote
};
