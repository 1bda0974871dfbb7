#pragma once
// The payloads of the requests the level's media triggers send to every client machine: a dialogue
// event with its speakers (128) and the interactive music's play (114), state change (115) and restart
// (116). Big-endian byte images; unwritten bytes are 0.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

// 128: the header, then m_uNumMappings speaker mappings of 8 bytes (character hash, speaker GUID).
struct Kelvo_DialogueTrigger_MessageHeader
{
	Kelvo_BE<u32> m_uEventID;
	Kelvo_BE<u32> m_uNumMappings;
	Kelvo_BE<u16> m_usMessageBlock; // 0xFFFF: none
	u8 m_aucPadding[2];
};
static_assert(sizeof(Kelvo_DialogueTrigger_MessageHeader) == 12);

struct Kelvo_DialogueTrigger_MessageMapping
{
	Kelvo_BE<u32> m_uCharacterHashID;
	Kelvo_BE<u32> m_uCharacterGuid;
};
static_assert(sizeof(Kelvo_DialogueTrigger_MessageMapping) == 8);

// 114: play the track of the name hash (0 stops the music).
struct Kelvo_MsgData_MetaMusic_Play
{
	Kelvo_BE<u32> m_uTrackID;
	u8 m_ucHighPriority;
	u8 m_aucPadding[3];
};
static_assert(sizeof(Kelvo_MsgData_MetaMusic_Play) == 8);

// 115: change to the state (a Kelvo_MetaMusicState).
struct Kelvo_MsgData_MetaMusic_ChangeState
{
	u8 m_ucState;
	u8 m_ucHighPriority;
};
static_assert(sizeof(Kelvo_MsgData_MetaMusic_ChangeState) == 2);

// 116: restart the remembered track.
struct Kelvo_MsgData_MetaMusic_Restart
{
	u8 m_ucHighPriority;
};
static_assert(sizeof(Kelvo_MsgData_MetaMusic_Restart) == 1);
