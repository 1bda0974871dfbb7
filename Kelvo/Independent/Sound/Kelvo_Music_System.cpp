#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"

Kelvo_Music_TrackID Kelvo_Music_System::s_eCurrentTrack = KELVO_MUSIC_TRACK_NONE;
f32 Kelvo_Music_System::s_fCurrentVolume = 0.0f;
bool Kelvo_Music_System::s_bLooping = false;
f32 Kelvo_Music_System::s_fFadeTime = 0.0f;
bool Kelvo_Music_System::s_bPaused = false;

void Kelvo_Music_System::Play(Kelvo_Music_TrackID eTrack, f32 fVolume, bool bLoop, f32 fCrossfadeTime)
{
	s_eCurrentTrack = eTrack;
	s_fCurrentVolume = fVolume;
	s_bLooping = bLoop;
	s_fFadeTime = fCrossfadeTime;
}

void Kelvo_Music_System::Stop(f32 fFadeTime)
{
	s_eCurrentTrack = KELVO_MUSIC_TRACK_NONE;
	s_fFadeTime = fFadeTime;
}

void Kelvo_Music_System::Update() {}

void Kelvo_Music_System::Pause(bool bPause) { s_bPaused = bPause; }
