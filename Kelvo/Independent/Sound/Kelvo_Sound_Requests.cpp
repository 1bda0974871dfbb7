#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

namespace
{
Kelvo_Sound_Requests s_xNoSounds;
} // namespace

Kelvo_Sound_Requests* Kelvo_Sound_Requests::s_pxRequests = &s_xNoSounds;

s32 Kelvo_Sound_Requests::Create3dSound(u32, const Kelvo_Vector_3&, f32, f32) { return -1; }
void Kelvo_Sound_Requests::SetSoundPitch(s32, f32) {}
void Kelvo_Sound_Requests::PlaySound(s32, bool) {}
void Kelvo_Sound_Requests::FinishedWithSoundHandle(s32& riHandle) { riHandle = -1; }
u32 Kelvo_Sound_Requests::GetSoundIDFromHash(u32) { return 0; }
void Kelvo_Sound_Requests::PlayOneShotSound(u32, const Kelvo_Vector_3&, f32, f32, f32, f32) {}
bool Kelvo_Sound_Requests::FindEvent(u32, bool&) { return false; }
void Kelvo_Sound_Requests::PlayEvent(u32, const Kelvo_Vector_3&, f32) {}
