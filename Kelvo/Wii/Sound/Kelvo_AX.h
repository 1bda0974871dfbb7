#pragma once
// The voice layer over the audio DSP's voices: DSP-ADPCM samples held in the second memory bank (one per
// loaded sample slot, with its 96-byte header in main memory), played on 48 voices, each on a platform
// voice and its mixer channel while it exists. Levels are the mixer's (240 x log10 of a volume, -480
// below 0.01), plus the effects group's level; pan and fade are 127 x their value, truncated.
//
// A sample is refused when its entry is smaller than its header or when its header's start (the loop
// address) or end address lies outside its data: the voice would read past the sample.
#include "Host/AX/ax.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct ADPCMHeader
{
	static constexpr u32 kuBytes = 96;

	u32 num_samples;
	u32 num_adpcm_nibbles;
	u32 sample_rate;
	u16 loop_flag;
	u16 format;
	u32 sa; // start address in nibbles
	u32 ea; // end address in nibbles
	u32 ca; // current address in nibbles
	u16 coef[16];
	u16 gain;
	u16 ps; // initial predictor and scale
	u16 yn1;
	u16 yn2;
	u16 lps; // loop predictor and scale
	u16 lyn1;
	u16 lyn2;
	u16 pad[11];

	// From its big-endian image.
	void Read(const u8* pucImage);
};

struct Kelvo_AX_LoadedSound
{
	ADPCMHeader m_xADPCMHeader;
	u8* m_pcADPCMData; // null when not loaded
	u32 m_uDataBytes;
};

struct Kelvo_AX_ActiveSound
{
	AXVPB* m_pxAXVPB; // null when the voice has no platform voice
	s32 m_uLoadedSoundIndex;
	bool m_bIsPaused; // counts as playing; nothing sets it
};

class Kelvo_AX
{
public:
	static constexpr s32 kiNumVoices = 48;
	static constexpr s32 kiNumLoadedSounds = 1536;
	static constexpr u32 kuZeroBufferBytes = 256;
	static constexpr u32 kuVoicePriority = 1;
	static constexpr f32 kfOutputRate = 32000.0f;

	static void Initialise();
	// The mixer and voices stopped, the zero buffer and every sample's data freed.
	static void Shutdown();
	static void Reset() {}
	static void Update() {}

	static s32 LoadSoundFromResource(int iFileHandle, s32 iSize, s32 iLoadedIndex);
	static s32 UnloadSound(s32 iLoadedIndex);
	// These answer 0 and do nothing for a voice without a platform voice (CreateSound acquires one).
	static s32 CreateSound(s32 iVoice, s32 iLoadedIndex);
	static s32 PlaySound(s32 iVoice, bool bLooping);
	static s32 DestroySound(s32 iVoice);
	static s32 IsSoundPlaying(s32 iVoice);
	static s32 SetVolume(s32 iVoice, f32 fLevel);
	static s32 SetPitch(s32 iVoice, f32 fPitch);
	static s32 SetPan(s32 iVoice, f32 fPan);
	static s32 SetFade(s32 iVoice, f32 fFade);
	// The DSP took the voice away: its record loses it.
	static void VoiceDropCallback(void* pxVoice);

	static Kelvo_AX_LoadedSound s_axLoadedSounds[kiNumLoadedSounds];
	static Kelvo_AX_ActiveSound s_axActiveSounds[kiNumVoices];
	static u8* s_pcZeroBuffer;
	static u32 s_uZeroBuffer; // its nibble address
	static s32 s_iSoundFXVolume;
	static bool s_bInitialised;

private:
	static AXVPB* Voice(s32 iVoice);
	static void AudioFrameCallback();
	static bool ReadSampleData(int iFileHandle, u32 uBytes, Kelvo_AX_LoadedSound& rxSound);
};
