// The sound system's streamed sounds: handles from their own list, the platform's streams behind them,
// and the headroom every stream volume takes.
#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

namespace
{
// A requested volume of 1.0 reaches the platform as 0.75. Requests above about 1.33 are capped at
// 1.0.
constexpr f32 kfStreamHeadroom = 0.75f;
} // namespace

s32 Kelvo_Sound_System::CreateStreamingSound(const char* szFilename, SoundGroup eGroup)
{
	if (!s_pxStreamingSoundHandleList)
		return -1;
	const s32 iHandle = s_pxStreamingSoundHandleList->GetHandle();
	if (iHandle < 0)
		return -1;
	if (!Platform_CreateStreamingSound(iHandle, szFilename, eGroup))
	{
		// The handle was taken before the platform was asked, so a failure has to return it or the
		// list would lose one for good.
		s_pxStreamingSoundHandleList->ReleaseHandle(iHandle);
		return -1;
	}
	StreamingSoundSetVolume(iHandle, 1.0f);
	return iHandle;
}

void Kelvo_Sound_System::PlayStreamingSound(s32 iHandle, bool bLooping, bool bSecond)
{
	if (iHandle != -1)
		Platform_PlayStreamingSound(iHandle, bLooping, bSecond);
}

void Kelvo_Sound_System::PauseStreamingSound(s32 iHandle)
{
	if (iHandle != -1)
		Platform_PauseStreamingSound(iHandle);
}

void Kelvo_Sound_System::ResumeStreamingSound(s32 iHandle)
{
	if (iHandle != -1)
		Platform_ResumeStreamingSound(iHandle);
}

void Kelvo_Sound_System::StopStreamingSound(s32 iHandle)
{
	if (iHandle != -1)
		Platform_StopStreamingSound(iHandle);
}

void Kelvo_Sound_System::ReleaseStreamingSound(s32 iHandle)
{
	if (iHandle == -1)
		return;
	// The platform lets go of the stream before its handle returns to the list, so the number
	// cannot be given out again while a stream still stands behind it.
	Platform_ReleaseStreamingSound(iHandle);
	if (s_pxStreamingSoundHandleList)
		s_pxStreamingSoundHandleList->ReleaseHandle(iHandle);
}

bool Kelvo_Sound_System::StreamingSoundIsReady(s32 iHandle) { return Platform_StreamingSoundIsReady(iHandle); }

void Kelvo_Sound_System::EnsureAllStreamingSoundsAreStopped()
{
	// A missing list counts as 0 in use, so the loop never touches a null pointer. The streams are
	// only stopped here; each handle remains its owner's to release.
	for (s32 i = GetNumberOfStreamingSoundsInUse() - 1; i >= 0; --i)
		StopStreamingSound(s_pxStreamingSoundHandleList->GetInUse(i));
	Platform_EnsureAllStreamingSoundsAreStopped();
}

void Kelvo_Sound_System::StreamingSoundSetVolume(s32 iHandle, f32 fVolume)
{
	if (iHandle != -1)
		Platform_SetStreamingSoundVolume(iHandle, std::min(kfStreamHeadroom * fVolume, 1.0f));
}

bool Kelvo_Sound_System::StreamingSoundIsFinished(s32 iHandle)
{
	// A handle of -1 reports false, so code waiting for the end must check for a failed creation
	// itself.
	return iHandle != -1 && Platform_StreamingSoundIsFinished(iHandle);
}

f32 Kelvo_Sound_System::GetStreamingSoundPosition(s32 iHandle)
{
	return iHandle != -1 ? Platform_GetStreamingSoundPosition(iHandle) : 0.0f;
}

f32 Kelvo_Sound_System::GetStreamingSoundLength(s32 iHandle)
{
	return iHandle != -1 ? Platform_GetStreamingSoundLength(iHandle) : 0.0f;
}

s32 Kelvo_Sound_System::GetNumberOfStreamingSoundsInUse()
{
	return s_pxStreamingSoundHandleList ? s_pxStreamingSoundHandleList->GetNumberInUse() : 0;
}
