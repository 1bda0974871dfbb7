/*
 * Turns each voice's level and pan settings into a left and a right gain. A channel keeps two
 * copies of its settings: the setters write the queued one, and Apply copies it over the one in
 * force and works out the gains from that. Channels are found by the voice's index, so a channel
 * belongs to a place in the voice pool and not to an owner; Host_MIXGetGains gives out the
 * finished gains.
 */
#include "Host/AX/mix.h"

#include <algorithm>
#include <cmath>

#include "Host/AX/ax.h"

namespace
{
constexpr f32 kfUnity = 32768.0f;
constexpr f32 kfQuarterPi = 0.78539816f;
constexpr f32 kfCentre = 0.70710678f; // cos(pi / 4)

struct Channel
{
	Host_MIXChannel m_xSettings; // as set, waiting for the next update
	Host_MIXChannel m_xApplied;	 // as the output has them
	s32 m_iLeftGain, m_iRightGain;
};

// The levels are 0, which is full level, so it is the mute flag that keeps a released channel
// silent.
const Host_MIXChannel kxReleased = {MIX_MODE_MUTE, 0, 0, 64, 127, {-960, -960, -960}, true};

struct Mixer
{
	bool m_bInitialised = false;
	u32 m_uSoundMode = MIX_SOUND_MODE_STEREO;
	Channel m_axChannels[AX_MAX_VOICES];
};
Mixer s_xMixer;

// Level -72 at pan 64 gives 0.501 x 0.707 x 32,768, rounded to 11,613 on both sides. At level 60 a
// gain reaches about 58,270, more than 16 bits signed can hold.
void ApplyGains(Channel& rxChannel)
{
	const Host_MIXChannel& rx = rxChannel.m_xApplied;
	const f32 fAmplitude = rx.m_bMuted ? 0.0f : Host_MIXLevelToAmplitude(rx.m_iInput + rx.m_iFader);
	f32 fLeft, fRight;
	Host_MIXPanToFactors(rx.m_iPan, fLeft, fRight);
	rxChannel.m_iLeftGain = s32(std::lround(fAmplitude * fLeft * kfUnity));
	rxChannel.m_iRightGain = s32(std::lround(fAmplitude * fRight * kfUnity));
}

void Apply(Channel& rxChannel)
{
	rxChannel.m_xApplied = rxChannel.m_xSettings;
	ApplyGains(rxChannel);
}

// Null for no voice or an index outside the pool; the callers then do nothing.
Host_MIXChannel* Settings(AXVPB* pxVoice)
{
	return pxVoice && pxVoice->index < AX_MAX_VOICES ? &s_xMixer.m_axChannels[pxVoice->index].m_xSettings : nullptr;
}

// Queues one setting of the voice's channel.
template <class T> void Set(AXVPB* pxVoice, T Host_MIXChannel::*pField, T xValue)
{
	if (Host_MIXChannel* px = Settings(pxVoice))
		px->*pField = xValue;
}
} // namespace

void MIXInit()
{
	s_xMixer = Mixer();
	s_xMixer.m_bInitialised = true;
	for (Channel& rxChannel : s_xMixer.m_axChannels)
	{
		rxChannel.m_xSettings = kxReleased;
		Apply(rxChannel);
	}
}

void MIXQuit() { s_xMixer.m_bInitialised = false; }
void MIXSetSoundMode(u32 uMode) { s_xMixer.m_uSoundMode = uMode; }
u32 MIXGetSoundMode() { return s_xMixer.m_uSoundMode; }

void MIXInitChannel(AXVPB* pxVoice, u32 uMode, s32 iInput, s32 iAuxA, s32 iAuxB, s32 iAuxC, s32 iPan, s32 iSPan,
					s32 iFader)
{
	// The values go in by the order of the fields, where the fader comes before the pan, not last
	// as in the arguments. Applying at once also brings in whatever was queued for this channel,
	// as the whole of it is replaced.
	if (Host_MIXChannel* px = Settings(pxVoice))
	{
		*px = {uMode, iInput, iFader, iPan, iSPan, {iAuxA, iAuxB, iAuxC}, (uMode & MIX_MODE_MUTE) != 0};
		Apply(s_xMixer.m_axChannels[pxVoice->index]);
	}
}

void MIXReleaseChannel(AXVPB* pxVoice)
{
	if (Host_MIXChannel* px = Settings(pxVoice))
	{
		*px = kxReleased;
		Apply(s_xMixer.m_axChannels[pxVoice->index]);
	}
}

void MIXSetInput(AXVPB* pxVoice, s32 iLevel) { Set(pxVoice, &Host_MIXChannel::m_iInput, iLevel); }
void MIXSetFader(AXVPB* pxVoice, s32 iLevel) { Set(pxVoice, &Host_MIXChannel::m_iFader, iLevel); }
void MIXSetPan(AXVPB* pxVoice, s32 iPan) { Set(pxVoice, &Host_MIXChannel::m_iPan, iPan); }
void MIXSetSPan(AXVPB* pxVoice, s32 iSPan) { Set(pxVoice, &Host_MIXChannel::m_iSPan, iSPan); }

// The levels are left alone, so unmuting brings back the loudness the channel had.
void MIXMute(AXVPB* pxVoice) { Set(pxVoice, &Host_MIXChannel::m_bMuted, true); }
void MIXUnMute(AXVPB* pxVoice) { Set(pxVoice, &Host_MIXChannel::m_bMuted, false); }

void MIXUpdateSettings()
{
	for (Channel& rxChannel : s_xMixer.m_axChannels)
		Apply(rxChannel);
}

// uVoice indexes the channels directly, so it must be below AX_MAX_VOICES.
const Host_MIXChannel& Host_MIXGetChannel(u32 uVoice) { return s_xMixer.m_axChannels[uVoice].m_xApplied; }

f32 Host_MIXLevelToAmplitude(s32 iLevel)
{
	// The formula alone would still give 0.01 at -480, so silence needs its own case.
	if (iLevel <= MIX_LEVEL_SILENCE)
		return 0.0f;
	return std::pow(10.0f, f32(std::min(iLevel, MIX_LEVEL_MAX)) / 240.0f);
}

void Host_MIXPanToFactors(s32 iPan, f32& rfLeft, f32& rfRight)
{
	const s32 iClamped = std::clamp(iPan, 0, 127);
	// Both halves are 63 steps long, which gives two centres. Pan 32 lies at -31 / 63 = -0.49, an
	// angle of 0.399, so left is 0.92 and right 0.39; their squares add up to 1.
	const f32 fPosition = iClamped <= 63 ? f32(iClamped - 63) / 63.0f : f32(iClamped - 64) / 63.0f;
	const f32 fAngle = (fPosition + 1.0f) * kfQuarterPi;
	// The centre and the ends are exact: a centred voice is equal in both channels, and nothing of a
	// voice panned fully to one side reaches the other.
	if (fPosition == 0.0f)
		rfLeft = rfRight = kfCentre;
	else
	{
		rfLeft = iClamped == 127 ? 0.0f : std::cos(fAngle);
		rfRight = iClamped == 0 ? 0.0f : std::sin(fAngle);
	}
}

void Host_MIXGetGains(u32 uVoice, s32& riLeft, s32& riRight)
{
	riLeft = s_xMixer.m_axChannels[uVoice].m_iLeftGain;
	riRight = s_xMixer.m_axChannels[uVoice].m_iRightGain;
}
