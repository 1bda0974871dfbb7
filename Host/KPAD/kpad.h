#pragma once
// The remote processing library: turns each remote's reports into samples (buttons with their press
// and release edges, acceleration, pointer, the nunchuk's stick and acceleration) and keeps each
// channel's processing parameters. On this host the reports come from the input source
// (Host/WPAD/Host_WPAD.h); the parameters are recorded and the scripted values pass unfiltered.
#include "Host/WPAD/wpad.h"

struct KPADVec2
{
	f32 x, y;
};

struct KPADVec3
{
	f32 x, y, z;
};

// The nunchuk's part of a sample.
struct KPADFSStatus
{
	KPADVec2 stick; // -1 to 1 on each axis
	KPADVec3 acc;	// units of gravity
};

// The extension's data; without a nunchuk every field reads zero (and hold has no C or Z).
union KPADEXStatus
{
	KPADFSStatus fs;
};

struct KPADStatus
{
	u32 hold;	 // WPAD_BUTTON_* bits held
	u32 trig;	 // bits pressed since the channel's previous sample
	u32 release; // bits released since the channel's previous sample
	KPADVec3 acc; // the remote's acceleration, units of gravity
	KPADVec2 pos; // the pointer, (0, 0) at the screen's centre
	u8 dev_type;  // WPAD_DEV_*
	s8 wpad_err;  // WPAD_ERR_*
	KPADEXStatus ex_status;
};

constexpr u32 KPAD_MAX_READ_BUFS = 16;

// Starts the library and the remote library under it (WPADInit): every channel's parameters to the
// defaults (play radius 0, sensitivity 1, no button repeat), then KPADReset.
void KPADInit();
// Forgets every channel's previous sample (the next one reports its held buttons as pressed).
void KPADReset();

// Processing parameters of one channel, each as (play radius, sensitivity).
void KPADSetPosParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity);
void KPADSetHoriParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity);
void KPADSetDistParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity);
void KPADSetAccParam(s32 iChan, f32 fPlayRadius, f32 fSensitivity);
// Button repeat after fDelay seconds, then every fPulse seconds.
void KPADSetBtnRepeat(s32 iChan, f32 fDelay, f32 fPulse);

// Switch the pointer sensing (the remote's camera) of a channel on and off. Recorded per channel; on
// this host the pointer comes from the input source either way. On for every channel after KPADInit.
void KPADEnableDPD(s32 iChan);
void KPADDisableDPD(s32 iChan);

// Reads the channel's new samples into axSamples, newest first, and returns how many: 0 when the
// library is not started, no remote is in the channel or there is no room. This host makes one
// sample per read, the remote's state in the main-loop frame in progress.
s32 KPADRead(s32 iChan, KPADStatus* axSamples, u32 uLength);
