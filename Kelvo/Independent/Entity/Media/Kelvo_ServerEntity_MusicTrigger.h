#pragma once
// The music trigger (classification 24): an activatable that, triggered, asks every client's music
// slot to play a track (message 113: the fade time, the track's low byte, looping, and the volume as
// a byte of 1/128 steps, clamped to 0 to 255). No client twin, no frame update.
//
// Its data, after the activatable head: the version (2 written), the track, the fade time, from
// version 1 the flags (bit 0 looping; 1 without them), from version 2 the volume (1.0 without it).
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"

class Kelvo_ServerEntity_MusicTrigger : public Kelvo_ServerEntity_Activatable
{
public:
	static constexpr u16 CLASSIFICATION = 24;
	static constexpr s32 kiVersion = 2;
	static constexpr u16 MSG_MUSIC_PLAY = 113;
	static constexpr u32 kuFlagLooping = 0x1;
	static constexpr u32 kuPartSize = 20;

	Kelvo_ServerEntity_MusicTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	void OnTrigger() override;
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;

	// 128 x the volume rounded half away from zero, held to 0 to 255 before it is converted (a volume
	// that is not a number gives 0).
	static u8 VolumeByte(f32 fVolume);

	s32 m_iMusicTrack = 0;
	f32 m_fFadeTime = 0.0f;
	u32 m_uFlags = kuFlagLooping;
	f32 m_fVolume = 1.0f;
};
