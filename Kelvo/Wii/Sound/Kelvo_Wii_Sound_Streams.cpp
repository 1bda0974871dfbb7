// The sound system's stream operations on this console: the handle is the stream slot.
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Sound/Kelvo_Wii_StreamSound.h"

namespace
{
// Checks the range alone. Whether the slots exist is left to Kelvo_Wii_StreamSound, whose calls do
// nothing before its Initialise and after its Shutdown.
bool IsSlot(s32 iHandle) { return iHandle >= 0 && iHandle < Kelvo_Wii_StreamSound::kiNumStreams; }
} // namespace

bool Kelvo_Sound_System::Platform_CreateStreamingSound(s32 iHandle, const char* szFilename, SoundGroup eGroup)
{
	return IsSlot(iHandle) && Kelvo_Wii_StreamSound::Create(iHandle, szFilename, eGroup);
}

void Kelvo_Sound_System::Platform_PlayStreamingSound(s32 iHandle, bool bLooping, bool)
{
	if (IsSlot(iHandle))
		Kelvo_Wii_StreamSound::Play(iHandle, bLooping);
}

void Kelvo_Sound_System::Platform_StopStreamingSound(s32 iHandle)
{
	if (IsSlot(iHandle))
		Kelvo_Wii_StreamSound::Stop(iHandle);
}

void Kelvo_Sound_System::Platform_PauseStreamingSound(s32 iHandle)
{
	if (IsSlot(iHandle))
		Kelvo_Wii_StreamSound::Pause(iHandle);
}

void Kelvo_Sound_System::Platform_ResumeStreamingSound(s32 iHandle)
{
	if (IsSlot(iHandle))
		Kelvo_Wii_StreamSound::Resume(iHandle);
}

void Kelvo_Sound_System::Platform_ReleaseStreamingSound(s32 iHandle)
{
	if (IsSlot(iHandle))
		Kelvo_Wii_StreamSound::Release(iHandle);
}

void Kelvo_Sound_System::Platform_SetStreamingSoundVolume(s32 iHandle, f32 fVolume)
{
	if (IsSlot(iHandle))
		Kelvo_Wii_StreamSound::SetVolume(iHandle, fVolume);
}

// Needs no IsSlot: this and the position and finished queries below are range-checked inside
// Kelvo_Wii_StreamSound, which answers 0 or false for a bad handle. A bad handle therefore never
// counts as finished.
f32 Kelvo_Sound_System::Platform_GetStreamingSoundLength(s32 iHandle) { return Kelvo_Wii_StreamSound::GetLength(iHandle); }
f32 Kelvo_Sound_System::Platform_GetStreamingSoundPosition(s32 iHandle)
{
	return Kelvo_Wii_StreamSound::GetPosition(iHandle);
}
bool Kelvo_Sound_System::Platform_StreamingSoundIsFinished(s32 iHandle) { return Kelvo_Wii_StreamSound::IsFinished(iHandle); }
// Answers true whatever the handle, so a caller that waits for readiness goes on at once.
bool Kelvo_Sound_System::Platform_StreamingSoundIsReady(s32) { return true; }
// Stops nothing: a stream that is playing goes on until it is stopped or released through its own
// handle.
void Kelvo_Sound_System::Platform_EnsureAllStreamingSoundsAreStopped() {}
