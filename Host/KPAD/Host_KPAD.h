#pragma once
// Our own view of the processing library's per-channel parameters and pointer sensing, for tests.
#include "Host/OS/Host_Types.h"

struct Host_KPADParams
{
	f32 m_afPos[2];		  // play radius, sensitivity
	f32 m_afHori[2];
	f32 m_afDist[2];
	f32 m_afAcc[2];
	f32 m_afBtnRepeat[2]; // delay, pulse
};

// The parameters of a channel 0 to 3.
const Host_KPADParams& Host_KPADGetParams(s32 iChan);
bool Host_KPADIsInitialised();
// Whether the channel's pointer sensing is on (false outside 0 to 3).
bool Host_KPADIsDPDEnabled(s32 iChan);
