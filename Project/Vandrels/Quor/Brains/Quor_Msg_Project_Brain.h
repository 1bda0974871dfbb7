#pragma once
// Payloads of the game brain's messages. Flag words count from their most significant bit.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

// 32800: create a behaviour of the type and push it (also 32827, of which only the GUID is read).
struct Quor_Msg_Create_Behaviour_WithGuid
{
	Kelvo_BE<u32> m_uVersion;
	Kelvo_BE<u32> m_uBehaviourType;
	Kelvo_BE<u32> m_uGuid;
	Kelvo_BE<f32> m_fTime;
};
static_assert(sizeof(Quor_Msg_Create_Behaviour_WithGuid) == 16);

// 62: teleport to the gamescene node.
struct Quor_Msg_Gamescene_Teleport_To_Node
{
	Kelvo_BE<u32> m_uVersion;
	Kelvo_BE<u32> m_uNodeGuid;
};
static_assert(sizeof(Quor_Msg_Gamescene_Teleport_To_Node) == 8);
// 79: walk to the gamescene node, in the same layout (the first word is not read).
typedef Quor_Msg_Gamescene_Teleport_To_Node Quor_Msg_Gamescene_Go_To_Node;

// 32780: the guard zone to guard.
struct Quor_Msg_Switch_GuardZones
{
	Kelvo_BE<u32> m_uGuardZoneGuid;
};
static_assert(sizeof(Quor_Msg_Switch_GuardZones) == 4);

// 32782 (bit 31 can move, bit 30 can fire standing) and 32814 (bit 31 ignore attractors).
struct Quor_Msg_FlagWord
{
	static constexpr u32 kuFirst = 0x80000000u;
	static constexpr u32 kuSecond = 0x40000000u;
	Kelvo_BE<u32> m_uFlags;
};
static_assert(sizeof(Quor_Msg_FlagWord) == 4);

// 32774: the side a mob member takes over from its leader.
struct Quor_Msg_Allegiance
{
	Kelvo_BE<u32> m_eAllegiance;
	Kelvo_BE<u32> m_aeAllegianceReaction[5];
};
static_assert(sizeof(Quor_Msg_Allegiance) == 24);

// 32824: investigate a threat one of the senses reported (the record's sense, 0 vision or 1 hearing,
// its ID and its source). The version word is neither written nor read.
struct Quor_Msg_Create_Investigate_Behaviour
{
	Kelvo_BE<u32> m_uVersion;
	Kelvo_BE<s32> m_iSenseID;
	Kelvo_BE<u32> m_uKnowledgeID;
	Kelvo_BE<u32> m_uSourceGuid;
};
static_assert(sizeof(Quor_Msg_Create_Investigate_Behaviour) == 16);

// 32826: a dash attack, berserk or not. It travels in a 16-byte payload whose last eight bytes are
// zero; the version word is 0 and not read.
struct Quor_Msg_Create_Dash_Behaviour
{
	static constexpr u16 MSG_ID = 32826;
	static constexpr u32 kuPayloadSize = 16;
	Kelvo_BE<u32> m_uVersion;
	u8 m_bIsBerserk;
	u8 m_aucPadding[3];
};
static_assert(sizeof(Quor_Msg_Create_Dash_Behaviour) == 8);

// 32825: a melee attack, on the closest threat that is not a player's character when m_bIgnorePlayer
// (bit 0) is set, else on the closest threat of any kind. The version word is not read.
struct Quor_Msg_Create_Melee_Behaviour
{
	static constexpr u16 MSG_ID = 32825;
	Kelvo_BE<u32> m_uVersion;
	u8 m_bIgnorePlayer;
	u8 m_aucPadding[3];

	// Every byte written: version 0, the padding zero.
	static Quor_Msg_Create_Melee_Behaviour Make(bool bIgnorePlayer)
	{
		Quor_Msg_Create_Melee_Behaviour x;
		x.m_uVersion = 0u;
		x.m_bIgnorePlayer = bIgnorePlayer ? 1 : 0;
		x.m_aucPadding[0] = x.m_aucPadding[1] = x.m_aucPadding[2] = 0;
		return x;
	}
};
static_assert(sizeof(Quor_Msg_Create_Melee_Behaviour) == 8);
