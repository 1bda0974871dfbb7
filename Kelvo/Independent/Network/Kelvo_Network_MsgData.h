#pragma once
// The payloads of the engine's own messages, as byte images (big-endian fields, sizes stated).
#include "Kelvo/Independent/Core/Kelvo_BE.h"

// 40: the sound mixer changes to a preset.
struct Kelvo_Message_SoundMixerPreset
{
	Kelvo_BE<u32> m_uHashID; // name hash of the preset
	Kelvo_BE<f32> m_fFadeTime;
};
static_assert(sizeof(Kelvo_Message_SoundMixerPreset) == 8);

// 94: a client machine's first client GUID.
struct Kelvo_MsgData_ValidClientGuid
{
	Kelvo_BE<u32> Guid;
};
static_assert(sizeof(Kelvo_MsgData_ValidClientGuid) == 4);

// 95: a player has connected.
struct Kelvo_MsgData_PlayerConnected
{
	Kelvo_BE<u32> PlayerGuid;
};
static_assert(sizeof(Kelvo_MsgData_PlayerConnected) == 4);

// 96: a player has disconnected, and why.
struct Kelvo_MsgData_PlayerDisconnected
{
	Kelvo_BE<u32> PlayerGuid;
	Kelvo_BE<u32> m_eReason;
};
static_assert(sizeof(Kelvo_MsgData_PlayerDisconnected) == 8);

// 113: the primary music slot plays a track (0: stops).
struct Kelvo_MsgData_MusicSystem_Play
{
	Kelvo_BE<f32> m_fFadeTime;
	u8 m_ucMusicTrack; // 0 = no music
	u8 m_ucLooping;	   // non-zero: loop
	u8 m_ucVolume;	   // in steps of 1/128
	u8 m_ucPadding;
};
static_assert(sizeof(Kelvo_MsgData_MusicSystem_Play) == 8);
