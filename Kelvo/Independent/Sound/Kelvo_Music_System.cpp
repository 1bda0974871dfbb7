/*
 * Cross-fades streamed music between two slots. A play request fades out or clears the primary,
 * empties the secondary and swaps the two, so the outgoing track ends its fade as secondary while
 * the emptied slot takes the new stream. Update reads the mixer volume once, then steps both
 * slots, which run their fade timers, send volumes to the streams and release those that are done.
 * Initialise must come first: while the slot array is null, the other calls do nothing or return a
 * default.
 */
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"

#include <cstdio>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"

Kelvo_Music_System::ActiveTrack* Kelvo_Music_System::s_axActiveTracks = nullptr;
u32 Kelvo_Music_System::s_uPrimaryTrack = 0;
f32 Kelvo_Music_System::s_fCurrentTrackVolumeBias = 1.0f;
f32 Kelvo_Music_System::s_fMixerVolume = 1.0f;
// Play joins this directly to the file name, so it has to end in a separator.
const char* Kelvo_Music_System::s_szPath = "sounds\\music\\";
const char* const Kelvo_Music_System::s_aszFilenames[KELVO_NUM_MUSIC_TRACKS] = {""};

namespace
{
constexpr u32 kuMusicChannelHash = 104263205; // "music"
constexpr f32 kfPauseFadeTime = 0.5f;
constexpr f32 kfShutdownFadeTime = 1.0f;
constexpr u32 kuTrackNameBytes = 256;
} // namespace

void Kelvo_Music_System::ActiveTrack::Clear()
{
	// The handle going back to -1 is what makes HasStream false, so clearing an empty slot again
	// does not stop or release anything.
	if (HasStream())
	{
		Kelvo_Sound_System::StopStreamingSound(m_iStreamingSoundHandle);
		Kelvo_Sound_System::ReleaseStreamingSound(m_iStreamingSoundHandle);
		m_iStreamingSoundHandle = -1;
	}
	m_eState = ATS_NONE;
	m_eTrackID = KELVO_MUSIC_TRACK_NONE;
	m_bLoop = false;
	m_uFilenameHash = 0;
}

void Kelvo_Music_System::ActiveTrack::StartFade(State eState, f32 fTime)
{
	m_eState = eState;
	// Both values start equal, so the share left begins at 1: a fade up starts at gain 0 and a
	// fade down at gain 1.
	m_fTimer = m_fStateTime = fTime;
}

f32 Kelvo_Music_System::ActiveTrack::FadeGain() const
{
	// With 0.1 s left of 0.5 s, t is 0.2: a fade up is at 1 - 0.04 = 0.96, a fade down at 1 - 0.64
	// = 0.36. A zero length would divide by zero, so it counts as a finished fade.
	const f32 t = m_fStateTime > 0.0f ? m_fTimer / m_fStateTime : 0.0f;
	return m_eState == ATS_FADING_UP ? 1.0f - t * t : 1.0f - (1.0f - t) * (1.0f - t);
}

void Kelvo_Music_System::ActiveTrack::SetVolume(f32 fGain) const
{
	Kelvo_Sound_System::StreamingSoundSetVolume(m_iStreamingSoundHandle,
												fGain * m_fVolume * s_fCurrentTrackVolumeBias * s_fMixerVolume);
}

void Kelvo_Music_System::ActiveTrack::Update(bool bMixerVolumeChanged)
{
	// A paused stream gets no volume here, even when the mixer changes; Resume sends the current
	// one before the stream runs again.
	if (m_eState == ATS_NONE || m_eState == ATS_PAUSED)
		return;
	// Tested before the state is looked at, so a track that runs out in the middle of a fade also
	// gives up its stream.
	if (Kelvo_Sound_System::StreamingSoundIsFinished(m_iStreamingSoundHandle))
	{
		Clear();
		return;
	}
	if (m_eState == ATS_PLAYING)
	{
		// A steady track needs a new volume just when the mixer moves. Fades send theirs every
		// frame and pick up the change that way.
		if (bMixerVolumeChanged && HasStream())
			SetVolume(1.0f);
		return;
	}
	m_fTimer -= Kelvo_Timers::s_fFrameTime;
	if (m_fTimer > 0.0f)
	{
		SetVolume(FadeGain());
		return;
	}
	switch (m_eState)
	{
	case ATS_FADING_UP:
		SetVolume(1.0f);
		m_eState = ATS_PLAYING;
		break;
	case ATS_FADING_DOWN:
		Clear();
		break;
	// The states none, paused and playing have returned above, so this is the one fade left.
	// Pause(true) then halts the stream and marks the slot paused.
	default: // ATS_FADING_DOWN_TO_PAUSE
		Pause(true);
		break;
	}
}

void Kelvo_Music_System::ActiveTrack::Pause(bool bInstant)
{
	if (m_eState == ATS_PAUSED)
		return;
	// A track on its way out is not paused, because it would come back on resume: it is dropped at
	// once or its fade is shortened.
	if (m_eState == ATS_FADING_DOWN)
	{
		if (bInstant)
			Clear();
		else if (m_fTimer > kfPauseFadeTime)
		{
			// The fade keeps its progress over at most half a second.
			m_fTimer = kfPauseFadeTime * m_fTimer / m_fStateTime;
			// Set after the timer, which is scaled by the old length. With 1.5 s left of 2 s, the
			// timer becomes 0.375 of 0.5 s: the share stays 0.75, so the gain does not jump.
			m_fStateTime = kfPauseFadeTime;
		}
		return;
	}
	if (bInstant)
	{
		Kelvo_Sound_System::PauseStreamingSound(m_iStreamingSoundHandle);
		m_eState = ATS_PAUSED;
	}
	else if (m_eState != ATS_FADING_DOWN_TO_PAUSE)
		StartFade(ATS_FADING_DOWN_TO_PAUSE, kfPauseFadeTime);
}

void Kelvo_Music_System::ActiveTrack::Resume(bool bInstant)
{
	if (m_eState == ATS_PLAYING)
		return;
	if (bInstant)
	{
		SetVolume(1.0f);
		Kelvo_Sound_System::ResumeStreamingSound(m_iStreamingSoundHandle);
		m_eState = ATS_PLAYING;
		return;
	}
	if (m_eState == ATS_FADING_UP || m_eState == ATS_FADING_DOWN)
		return;
	// Silenced before the stream resumes, so that nothing is heard at the old volume before the
	// first fade step.
	SetVolume(0.0f);
	Kelvo_Sound_System::ResumeStreamingSound(m_iStreamingSoundHandle);
	StartFade(ATS_FADING_UP, kfPauseFadeTime);
}

void Kelvo_Music_System::Initialise()
{
	// Frees the array of an earlier call; on the first call the pointer is null and delete[] does
	// nothing.
	delete[] s_axActiveTracks;
	s_axActiveTracks = new ActiveTrack[2];
	s_uPrimaryTrack = 0;
	s_fMixerVolume = 1.0f;
}

void Kelvo_Music_System::Shutdown()
{
	if (!s_axActiveTracks)
		return;
	Secondary().Clear();
	Primary().StartFade(ActiveTrack::ATS_FADING_DOWN, kfShutdownFadeTime);
	Swap();
	delete[] s_axActiveTracks;
	s_axActiveTracks = nullptr;
}

void Kelvo_Music_System::Update()
{
	if (!s_axActiveTracks)
		return;
	const f32 fMixerVolume =
		Kelvo_Sound_Mixer_System::GetMixerVolume(Kelvo_Sound_Mixer_System::FindChannelInternal(kuMusicChannelHash));
	const bool bChanged = fMixerVolume != s_fMixerVolume;
	// Stored before the slots are stepped, because SetVolume reads it from here.
	s_fMixerVolume = fMixerVolume;
	s_axActiveTracks[0].Update(bChanged);
	s_axActiveTracks[1].Update(bChanged);
}

void Kelvo_Music_System::PlayInternal(const char* pszFilename, Kelvo_Music_TrackID eTrack, f32 fVolume, bool bLoop,
									  f32 fCrossfadeTime)
{
	if (!s_axActiveTracks)
		return;
	Kelvo_StreamingBackgroundSound_System::NotifyMusicStarting(fCrossfadeTime > 0.0f);
	// A cross-fade needs a second stream while the old one still plays. With none to spare, the
	// old track is cut at once to make room, whatever fade was asked for. The count is taken
	// before the secondary is cleared, so a track still fading there counts as in use.
	if (Kelvo_Sound_System::GetNumberOfStreamingSoundsInUse() < Kelvo_Sound_System::Platform_GetMaxStreamingSounds())
	{
		if (fCrossfadeTime == 0.0f)
			Primary().Clear();
		else
			Primary().StartFade(ActiveTrack::ATS_FADING_DOWN, fCrossfadeTime);
	}
	else
		Primary().Clear();
	// Must come before the swap: this slot becomes the primary, and its handle is overwritten
	// below, which would lose a stream still held there.
	Secondary().Clear();
	Swap();
	if (!pszFilename)
		return;
	ActiveTrack& rxTrack = Primary();
	rxTrack.m_iStreamingSoundHandle = Kelvo_Sound_System::CreateStreamingSound(pszFilename, SoundGroup_Music);
	Kelvo_Sound_System::PlayStreamingSound(rxTrack.m_iStreamingSoundHandle, bLoop, false);
	// With a time of 0 the next Update finds the timer run out, sets full gain and moves the track
	// to playing.
	rxTrack.StartFade(ActiveTrack::ATS_FADING_UP, fCrossfadeTime);
	rxTrack.m_eTrackID = eTrack;
	rxTrack.m_bLoop = bLoop;
	rxTrack.m_uFilenameHash = Kelvo_GetHashID(pszFilename);
	rxTrack.m_fVolume = fVolume * s_fCurrentTrackVolumeBias;
}

void Kelvo_Music_System::Play(const char* pszFilename, f32 fVolume, bool bLoop, f32 fCrossfadeTime)
{
	PlayInternal(pszFilename, KELVO_MUSIC_TRACK_NONE, fVolume, bLoop, fCrossfadeTime);
}

void Kelvo_Music_System::Play(Kelvo_Music_TrackID eTrack, f32 fVolume, bool bLoop, f32 fCrossfadeTime)
{
	// Comes before the table lookup, since the number is used as an index there.
	if (eTrack >= KELVO_NUM_MUSIC_TRACKS)
		return;
	// A null name makes PlayInternal return after the swap, so the current track goes out and the
	// new primary slot stays empty.
	if (eTrack == KELVO_MUSIC_TRACK_NONE)
	{
		PlayInternal(nullptr, eTrack, fVolume, bLoop, fCrossfadeTime);
		return;
	}
	char szName[kuTrackNameBytes];
	// A joined name that does not fit is cut to the buffer and still ends in a null.
	std::snprintf(szName, sizeof(szName), "%s%s", s_szPath, s_aszFilenames[eTrack]);
	PlayInternal(szName, eTrack, fVolume, bLoop, fCrossfadeTime);
}

void Kelvo_Music_System::Stop(f32 fFadeTime)
{
	if (!s_axActiveTracks)
		return;
	if (fFadeTime != 0.0f)
		Primary().StartFade(ActiveTrack::ATS_FADING_DOWN, fFadeTime);
	else
		Primary().Clear();
	// As in PlayInternal, the swap puts the fading track in the secondary slot. The queries about
	// the current track then see an empty primary, and StopSecondary can cut the fade short.
	Secondary().Clear();
	Swap();
}

bool Kelvo_Music_System::StopSecondary()
{
	if (!s_axActiveTracks)
		return false;
	const bool bHadStream = Secondary().HasStream();
	Secondary().Clear();
	return bHadStream;
}

void Kelvo_Music_System::Pause(bool bInstant)
{
	// The null test sits in the loop condition, so without slots the body does not run.
	for (s32 i = 0; s_axActiveTracks && i < 2; ++i)
		s_axActiveTracks[i].Pause(bInstant);
}

void Kelvo_Music_System::Unpause(bool bInstant)
{
	for (s32 i = 0; s_axActiveTracks && i < 2; ++i)
		s_axActiveTracks[i].Resume(bInstant);
}

Kelvo_Music_TrackID Kelvo_Music_System::GetCurrentTrack()
{
	return s_axActiveTracks ? Primary().m_eTrackID : KELVO_MUSIC_TRACK_NONE;
}

void Kelvo_Music_System::GetCurrentTrackData(Kelvo_Music_TrackID& reTrack, bool& rbLoop)
{
	reTrack = GetCurrentTrack();
	rbLoop = s_axActiveTracks && Primary().m_bLoop;
}

u32 Kelvo_Music_System::GetCurrentTrackHash()
{
	return s_axActiveTracks && Primary().HasStream() ? Primary().m_uFilenameHash : 0;
}

f32 Kelvo_Music_System::GetCurrentTrackPosition()
{
	return s_axActiveTracks ? Kelvo_Sound_System::GetStreamingSoundPosition(Primary().m_iStreamingSoundHandle) : 0.0f;
}

f32 Kelvo_Music_System::GetCurrentTrackLength()
{
	return s_axActiveTracks ? Kelvo_Sound_System::GetStreamingSoundLength(Primary().m_iStreamingSoundHandle) : 0.0f;
}

bool Kelvo_Music_System::IsCurrentTrackFading()
{
	if (!s_axActiveTracks || !Primary().HasStream())
		return false;
	const ActiveTrack::State eState = Primary().m_eState;
	return eState == ActiveTrack::ATS_FADING_UP || eState == ActiveTrack::ATS_FADING_DOWN ||
		   eState == ActiveTrack::ATS_FADING_DOWN_TO_PAUSE;
}

bool Kelvo_Music_System::IsCurrentTrackLooping() { return s_axActiveTracks && Primary().HasStream() && Primary().m_bLoop; }

s32 Kelvo_Music_System::GetNumberOfSoundHandlesUsed()
{
	s32 iUsed = 0;
	for (s32 i = 0; s_axActiveTracks && i < 2; ++i)
		iUsed += s_axActiveTracks[i].HasStream() ? 1 : 0;
	return iUsed;
}
