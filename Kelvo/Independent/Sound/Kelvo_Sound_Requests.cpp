/*
 * Turns sound requests into calls on the sound system and the sound event system, through a
 * default object that s_pxRequests points to from the start. Sounds are passed on by ID and
 * handle, while events are first looked up by name hash.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

namespace
{
Kelvo_Sound_Requests s_xSoundSystem;
} // namespace

Kelvo_Sound_Requests* Kelvo_Sound_Requests::s_pxRequests = &s_xSoundSystem;

s32 Kelvo_Sound_Requests::Create3dSound(u32 uSoundID, const Kelvo_Vector_3& xPosition, f32 fInnerRange, f32 fOuterRange)
{
	// The sound system takes the outer range before the inner one, the reverse of this method's
	// parameters; keep the swap.
	return Kelvo_Sound_System::Create3dSound(uSoundID, &xPosition, fOuterRange, fInnerRange);
}

void Kelvo_Sound_Requests::SetSoundPitch(s32 iHandle, f32 fPitch) { Kelvo_Sound_System::SetSoundPitch(iHandle, fPitch); }
void Kelvo_Sound_Requests::PlaySound(s32 iHandle, bool bLooped) { Kelvo_Sound_System::PlaySound(iHandle, bLooped); }
void Kelvo_Sound_Requests::FinishedWithSoundHandle(s32& riHandle) { Kelvo_Sound_System::FinishedWithSoundHandle(riHandle); }
u32 Kelvo_Sound_Requests::GetSoundIDFromHash(u32 uHash) { return Kelvo_Sound_System::GetSoundIDFromHash(uHash); }

void Kelvo_Sound_Requests::PlayOneShotSound(u32 uSoundID, const Kelvo_Vector_3& xPosition, f32 fOuterRadius,
											f32 fInnerRadius, f32 fVolume, f32 fPitch)
{
	Kelvo_Sound_System::PlayOneShotSound(uSoundID, &xPosition, fOuterRadius, fInnerRadius, fVolume, fPitch);
}

bool Kelvo_Sound_Requests::FindEvent(u32 uHash, bool& rbEndlessPlayback)
{
	const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uHash, false);
	// For an unknown hash the caller's flag is left as it was, so it means something only when the
	// result is true.
	if (pxEvent)
		rbEndlessPlayback = pxEvent->m_bEndlessPlayback;
	return pxEvent != nullptr;
}

// Fire and forget: an endless event is refused, as it could never be stopped.
void Kelvo_Sound_Requests::PlayEvent(u32 uHash, const Kelvo_Vector_3& xPosition, f32 fVolumeScale)
{
	// An unknown hash gives a null event, which PlayEvent ignores, so no check is needed here.
	Kelvo_Sound_Event_System::PlayEvent(Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uHash, false), nullptr,
										&xPosition, fVolumeScale);
}
