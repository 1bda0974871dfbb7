/*
 * Supplies a silent default player, so callers can use s_pxPlayback without a null check and
 * simply get -1 for every sound.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Playback.h"

namespace
{
Kelvo_Sound_Playback s_xNone;
} // namespace

Kelvo_Sound_Playback* Kelvo_Sound_Playback::s_pxPlayback = &s_xNone;

s32 Kelvo_Sound_Playback::Create3dSound(u32, const Kelvo_Vector_3&, f32, f32) { return -1; }
void Kelvo_Sound_Playback::SetSoundPitch(s32, f32) {}
void Kelvo_Sound_Playback::PlaySound(s32, bool) {}
void Kelvo_Sound_Playback::FinishedWithSoundHandle(s32& riHandle) { riHandle = -1; }
