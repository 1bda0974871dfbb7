// The sound system's active sounds: the 128 records and their handles, playing them on voices, and
// their frame update.
#include <algorithm>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

s32 Kelvo_Sound_System::s_iUnloadingIndex = -1;

Kelvo_ActiveSoundSample* Kelvo_Sound_System::Find(s32 iHandle)
{
	if (!s_pxActiveSounds || iHandle < 0 || iHandle >= kiNumActiveSounds || !s_pxActiveSoundHandleList->IsInUse(iHandle))
		return nullptr;
	return &s_pxActiveSounds[iHandle];
}

const Kelvo_ActiveSoundSample* Kelvo_Sound_System::GetActiveSound(s32 iHandle) { return Find(iHandle); }

s32 Kelvo_Sound_System::GetNumberOfActiveSounds()
{
	return s_pxActiveSoundHandleList ? s_pxActiveSoundHandleList->GetNumberInUse() : 0;
}

s32 Kelvo_Sound_System::CreateSound(u32 uSoundID)
{
	const s32 iIndex = FindLoadedIndex(uSoundID);
	if (iIndex < 0 || !s_pxActiveSoundHandleList)
		return -1;
	const s32 iHandle = s_pxActiveSoundHandleList->GetHandle();
	if (iHandle < 0)
		return -1;
	Kelvo_ActiveSoundSample& rxSound = s_pxActiveSounds[iHandle];
	rxSound.Clear();
	rxSound.m_eSoundID = uSoundID;
	rxSound.m_iLoadedSoundIndex = iIndex;
	rxSound.m_fVolume = s_pxSoundProperties[iIndex].m_fVolumeScale;
	rxSound.m_fPitch = s_pxSoundProperties[iIndex].m_fPitchScale;
	return iHandle;
}

s32 Kelvo_Sound_System::Create3dSound(u32 uSoundID, const Kelvo_Vector_3* pxPosition, f32 fOuterRange, f32 fInnerRange)
{
	const s32 iHandle = CreateSound(uSoundID);
	if (iHandle >= 0 && pxPosition)
	{
		SetSoundPosition(iHandle, *pxPosition, s_b3dSoundEQDefault);
		SetSoundRadius(iHandle, fInnerRange, fOuterRange);
	}
	return iHandle;
}

// A looping sound out of hearing counts as started: it takes a voice when it is heard. A one-shot out
// of hearing is not played.
bool Kelvo_Sound_System::PlaySound(s32 iHandle, bool bLooping)
{
	Kelvo_ActiveSoundSample* pxSound = Find(iHandle);
	if (!pxSound)
		return false;
	if (pxSound->m_iPlayingSoundHandle != -1)
		return true;
	pxSound->Set(Kelvo_ActiveSoundSample::kuLooping, bLooping);
	f32 fVolume, fPan, fFade;
	if (GetVolumePanAndFade(iHandle, false, fVolume, fPan, fFade))
		return PlaySoundInternal(iHandle, fVolume, fPan, fFade);
	return bLooping;
}

bool Kelvo_Sound_System::PlayOneShotSound(u32 uSoundID, const Kelvo_Vector_3* pxPosition, f32 fOuterRange,
										  f32 fInnerRange, f32 fVolume, f32 fPitch)
{
	const s32 iHandle = Create3dSound(uSoundID, pxPosition, fOuterRange, fInnerRange);
	if (iHandle < 0)
		return false;
	SetSoundVolume(iHandle, fVolume);
	SetSoundPitch(iHandle, fPitch);
	const bool bStarted = PlaySound(iHandle, false);
	s_pxActiveSounds[iHandle].Set(Kelvo_ActiveSoundSample::kuNoExternalHandle, true);
	return bStarted;
}

void Kelvo_Sound_System::DestroySound(s32& riHandle)
{
	if (!Find(riHandle))
		return;
	FreeSound(riHandle);
	riHandle = -1;
}

void Kelvo_Sound_System::FinishedWithSoundHandle(s32& riHandle)
{
	Kelvo_ActiveSoundSample* pxSound = Find(riHandle);
	if (!pxSound)
		return;
	pxSound->Set(Kelvo_ActiveSoundSample::kuNoExternalHandle, true);
	riHandle = -1;
}

bool Kelvo_Sound_System::SoundIsPlaying(s32 iHandle)
{
	const Kelvo_ActiveSoundSample* pxSound = Find(iHandle);
	return pxSound && pxSound->m_iPlayingSoundHandle != -1 && PlatformSoundIsPlaying(pxSound->m_iPlayingSoundHandle) != 0;
}

void Kelvo_Sound_System::StopAll()
{
	if (s_pxActiveSoundHandleList)
		DestroyActiveSounds(StopAllCallback);
}

// The voice, the record and the handle.
void Kelvo_Sound_System::FreeSound(s32 iHandle)
{
	Kelvo_ActiveSoundSample& rxSound = s_pxActiveSounds[iHandle];
	FreeVoice(rxSound);
	rxSound.Clear();
	s_pxActiveSoundHandleList->ReleaseHandle(iHandle);
}

// From the last handle in use to the first: freeing one moves only handles already visited.
void Kelvo_Sound_System::DestroyActiveSounds(bool (*pfnDestroy)(s32 iHandle))
{
	for (s32 i = s_pxActiveSoundHandleList->GetNumberInUse() - 1; i >= 0; --i)
		pfnDestroy(s_pxActiveSoundHandleList->GetInUse(i));
}

bool Kelvo_Sound_System::StopAllCallback(s32 iHandle)
{
	if (!s_pxActiveSounds[iHandle].Is(Kelvo_ActiveSoundSample::kuNoExternalHandle))
		return false;
	FreeSound(iHandle);
	return true;
}

bool Kelvo_Sound_System::TraverseDestroySound(s32 iHandle)
{
	FreeSound(iHandle);
	return true;
}

bool Kelvo_Sound_System::TraverseDestroyUnloadedSound(s32 iHandle)
{
	if (s_pxActiveSounds[iHandle].m_iLoadedSoundIndex != s_iUnloadingIndex)
		return false;
	FreeSound(iHandle);
	return true;
}

// Volume, pan and fade from the listeners for a positional sound, else the sound's volume centred (or at
// its camera's side); the forced pan and fade replace the worked-out ones when asked.
bool Kelvo_Sound_System::GetVolumePanAndFade(s32 iHandle, bool bForced, f32& rfVolume, f32& rfPan, f32& rfFade)
{
	const Kelvo_ActiveSoundSample& rxSound = s_pxActiveSounds[iHandle];
	rfVolume = 1.0f;
	rfPan = 0.5f;
	rfFade = 1.0f;
	bool bAudible;
	if (rxSound.Is(Kelvo_ActiveSoundSample::kuUse3dVol))
		bAudible = Calculate3dVolumePanAndFade(rxSound, rfVolume, rfPan, rfFade) &&
				   Project_Adjust3dVolumePanAndFade(iHandle, rfVolume, rfPan, rfFade);
	else
	{
		if (rxSound.Is(Kelvo_ActiveSoundSample::kuUseHardPan) && s_eSoundOutputType != SoundOutputMono)
		{
			const Kelvo_ViewingArea& rxArea = Kelvo_Camera::s_axCameraStorage[rxSound.GetHardPanID()].ViewingArea;
			rfPan = rxArea.Width == 1.0f ? 0.5f : rxArea.XOffset / (1.0f - rxArea.Width);
		}
		rfVolume = rxSound.m_fVolume;
		bAudible = Project_Adjust2dVolume(iHandle, rfVolume);
	}
	if (bForced && rxSound.Is(Kelvo_ActiveSoundSample::kuForcedPanAndFade))
	{
		rfPan = rxSound.m_fForcedPan;
		rfFade = rxSound.m_fForcedFade;
	}
	return bAudible;
}

// Every volume that reaches a voice keeps a quarter of headroom.
s32 Kelvo_Sound_System::SetVoiceVolumePanAndFade(s32 iVoice, f32 fVolume, f32 fPan, f32 fFade)
{
	return PlatformSetSoundVolumePanAndFade(iVoice, std::min(kfVoiceHeadroom * fVolume, 1.0f), fPan, fFade);
}

f32 Kelvo_Sound_System::VoicePitch(const Kelvo_ActiveSoundSample& rxSound)
{
	return rxSound.Is(Kelvo_ActiveSoundSample::kuPitchUsesTimeScale) ? rxSound.m_fPitch * s_fPitchScale : rxSound.m_fPitch;
}

bool Kelvo_Sound_System::PlaySoundInternal(s32 iHandle, f32 fVolume, f32 fPan, f32 fFade)
{
	Kelvo_ActiveSoundSample& rxSound = s_pxActiveSounds[iHandle];
	if (rxSound.m_iPlayingSoundHandle != -1)
		return false;
	const bool bFilter = rxSound.Is(Kelvo_ActiveSoundSample::kuUseEQ);
	const s32 iVoice = TakeVoice(bFilter);
	if (iVoice < 0)
		return false;
	rxSound.m_iPlayingSoundHandle = iVoice;
	s32 iSample = rxSound.m_iLoadedSoundIndex;
	if (iSample >= 0 && s_pxSoundProperties[iSample].m_iLoadedSoundIndexMapping != -1)
		iSample = s_pxSoundProperties[iSample].m_iLoadedSoundIndexMapping;
	if (iSample < 0 || !PlatformCreateSound(iSample, iVoice, bFilter, false))
	{
		FreeVoice(rxSound);
		return false;
	}
	if (!SetVoiceVolumePanAndFade(iVoice, fVolume, fPan, fFade))
		return false;
	PlatformSetSoundPitch(iVoice, VoicePitch(rxSound));
	return PlatformPlaySound(iVoice, rxSound.Is(Kelvo_ActiveSoundSample::kuLooping)) != 0;
}

// Voices with the sound filter first for a sound that asks for it, the others first for the rest.
s32 Kelvo_Sound_System::TakeVoice(bool bFilter)
{
	const s32 iWithEQ = bFilter ? s_pxPlayingSoundHandleListWithEQ->GetHandle() : -1;
	if (iWithEQ >= 0)
		return iWithEQ;
	const s32 iWithout = s_pxPlayingSoundHandleListWithoutEQ->GetHandle();
	if (iWithout >= 0)
		return iWithout + s_iMaxPlayingSoundsWithEQ;
	return bFilter ? -1 : s_pxPlayingSoundHandleListWithEQ->GetHandle();
}

// A voice that was never created on the platform (a failed start) is only given back.
void Kelvo_Sound_System::FreeVoice(Kelvo_ActiveSoundSample& rxSound)
{
	const s32 iVoice = rxSound.m_iPlayingSoundHandle;
	if (iVoice == -1)
		return;
	PlatformDestroySound(iVoice);
	if (iVoice < s_iMaxPlayingSoundsWithEQ)
		s_pxPlayingSoundHandleListWithEQ->ReleaseHandle(iVoice);
	else
		s_pxPlayingSoundHandleListWithoutEQ->ReleaseHandle(iVoice - s_iMaxPlayingSoundsWithEQ);
	rxSound.m_iPlayingSoundHandle = -1;
}

// A sound nobody holds is freed once it has no voice or its voice has stopped. A sound with a voice, or
// a looping one, gets its volume, pan and fade; a looping sound heard again takes a voice; more than
// 10 frames out of hearing (or stopped) lose the voice.
void Kelvo_Sound_System::UpdateSound(s32 iHandle)
{
	Kelvo_ActiveSoundSample& rxSound = s_pxActiveSounds[iHandle];
	const s32 iVoice = rxSound.m_iPlayingSoundHandle;
	if (rxSound.Is(Kelvo_ActiveSoundSample::kuNoExternalHandle) && (iVoice == -1 || !PlatformSoundIsPlaying(iVoice)))
		return FreeSound(iHandle);
	const bool bLooping = rxSound.Is(Kelvo_ActiveSoundSample::kuLooping);
	if (iVoice != -1 || bLooping)
	{
		f32 fVolume, fPan, fFade;
		const bool bAudible = GetVolumePanAndFade(iHandle, true, fVolume, fPan, fFade);
		if (bLooping && bAudible)
		{
			rxSound.SetNumSilentFrames(0);
			if (iVoice == -1)
				PlaySoundInternal(iHandle, fVolume, fPan, fFade);
			else
				SetVoiceVolumePanAndFade(iVoice, fVolume, fPan, fFade);
		}
		else if (bLooping || (bAudible && !PlatformSoundIsPlaying(iVoice)))
			rxSound.SetNumSilentFrames(rxSound.GetNumSilentFrames() + 1);
		else
		{
			SetVoiceVolumePanAndFade(iVoice, fVolume, fPan, fFade);
			rxSound.SetNumSilentFrames(0);
		}
	}
	if (rxSound.m_iPlayingSoundHandle != -1 && rxSound.GetNumSilentFrames() > u32(kiMaxSilentFrames))
		FreeVoice(rxSound);
}
