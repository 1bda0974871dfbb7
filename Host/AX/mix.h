#pragma once
// The mixer: one channel per voice, giving the voice its level and its place between the left and the
// right speaker. Settings made through these calls are queued; they reach the output when
// MIXUpdateSettings runs (the audio-frame callback calls it), so everything set between two audio frames
// takes effect together. MIXInitChannel and MIXReleaseChannel act at once.
//
// Levels. A channel's level is its input plus its fader, in the mixer's units: a level L scales the
// voice's samples by 10^(L / 240), so 0 is full level, -72 about half (0.50) and -240 a tenth; -480 and
// below (the engine's silence floor) is silence; levels above 0 amplify, up to +60 (x 1.78).
//
// Pan. 0 puts all of the voice in the left channel and 127 all of it in the right; 63 and 64 are both
// the centre (the engine's centre is 127 x 0.5 truncated, a new channel's 64), where left and right are
// equal. Between, the pan moves along a quarter circle (constant power): at a position t from -1 (0)
// through 0 (63 and 64) to 1 (127), left = cos((t + 1) pi / 4) and right = sin((t + 1) pi / 4), so a
// centred voice is at 0.707 in each channel. The surround pan (front 127, back 0) and the auxiliary
// sends are kept but do not change the stereo output.
#include "Host/OS/OSTypes.h"

struct AXVPB;

// A channel initialised with this mode is silent until MIXUnMute.
constexpr u32 MIX_MODE_MUTE = 0x8;
// MIXSetSoundMode: the output mode (recorded only; the output is stereo).
constexpr u32 MIX_SOUND_MODE_MONO = 0;
constexpr u32 MIX_SOUND_MODE_STEREO = 1;
constexpr u32 MIX_SOUND_MODE_SURROUND = 2;
constexpr u32 MIX_SOUND_MODE_DPL2 = 3;

constexpr s32 MIX_LEVEL_SILENCE = -480; // this level and below are silent
constexpr s32 MIX_LEVEL_MAX = 60;

void MIXInit();
void MIXQuit();
void MIXSetSoundMode(u32 uMode);
u32 MIXGetSoundMode();

void MIXInitChannel(AXVPB* pxVoice, u32 uMode, s32 iInput, s32 iAuxA, s32 iAuxB, s32 iAuxC, s32 iPan, s32 iSPan,
					s32 iFader);
void MIXReleaseChannel(AXVPB* pxVoice);
void MIXSetInput(AXVPB* pxVoice, s32 iLevel);
void MIXSetFader(AXVPB* pxVoice, s32 iLevel);
void MIXSetPan(AXVPB* pxVoice, s32 iPan);
void MIXSetSPan(AXVPB* pxVoice, s32 iSPan);
void MIXMute(AXVPB* pxVoice);
void MIXUnMute(AXVPB* pxVoice);
// Applies every setting queued since the last call.
void MIXUpdateSettings();

// A channel's settings as they stand in the output (ours: tests).
struct Host_MIXChannel
{
	u32 m_uMode;
	s32 m_iInput, m_iFader, m_iPan, m_iSPan;
	s32 m_aiAux[3];
	bool m_bMuted;
};
const Host_MIXChannel& Host_MIXGetChannel(u32 uVoice);
// The amplitude of a level, and the left and right factors of a pan, by the rules above.
f32 Host_MIXLevelToAmplitude(s32 iLevel);
void Host_MIXPanToFactors(s32 iPan, f32& rfLeft, f32& rfRight);
// The channel's left and right gains in the output, 1 << 15 being unity.
void Host_MIXGetGains(u32 uVoice, s32& riLeft, s32& riRight);
