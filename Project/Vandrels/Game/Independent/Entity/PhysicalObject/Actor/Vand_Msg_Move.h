#pragma once
// The payloads of the move messages: 0x8035 (abort) carries Vand_Msg_Move, 0x8034 (start) a
// Vand_Msg_Move_Start or a longer record that extends it, as the move it names expects. A movement
// system ignores messages about its own moves (m_bFromPlayerSystem).
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

struct Vand_Msg_Move
{
	static constexpr u32 kuFromPlayerSystem = 0x80000000u; // m_uMsgFlags

	Kelvo_BE<u32> m_uMsgFlags;
};
static_assert(sizeof(Vand_Msg_Move) == 4);

struct Vand_Msg_Move_Start : Vand_Msg_Move
{
	static constexpr u32 kuForceAbort = 0x80000000u; // m_uStartFlags
	// The non-player characters' jump and ladder mount, which the walking behaviours start: IDs of
	// their own rather than their class names' hashes, held here for the senders, the moves and the
	// movement system's names alike.
	static constexpr u32 kuNPCJumpID = 0xE4FED4B8u;		  // Vand_NPC_Move_Jump
	static constexpr u32 kuNPCLadderEnterID = 0xEA7A582Cu; // Vand_NPC_Move_LadderEnter

	Kelvo_BE<u32> m_uID; // the move's ID
	Kelvo_BE<u32> m_uStartFlags;
	Kelvo_BE_Vector_3 m_xDirection;
	Kelvo_BE_Vector_3 m_xTargetPosition;
};
static_assert(sizeof(Vand_Msg_Move_Start) == 36);

// The start of a move aimed at an actor (the non-player characters' dash moves): its GUID.
struct Vand_Msg_Move_Target_Start : Vand_Msg_Move_Start
{
	Kelvo_BE<u32> m_uTargetGuid;
};
static_assert(sizeof(Vand_Msg_Move_Target_Start) == 40);

// The start of a move on something used: its GUID, and whether the mover stays where it is.
struct Vand_Msg_Move_Usable_Start : Vand_Msg_Move_Start
{
	Kelvo_BE<u32> m_uUsableGuid;
	u8 m_bDontMove;
	u8 m_aucPadding[3];
};
static_assert(sizeof(Vand_Msg_Move_Usable_Start) == 44);

// The start of a move on an attractor: the attractor's handler and ID.
struct Vand_Msg_Move_Attractor_Start : Vand_Msg_Move_Start
{
	Kelvo_BE<u32> m_uAttractorHandlerHash;
	Kelvo_BE<u32> m_uAttractorID;
};
static_assert(sizeof(Vand_Msg_Move_Attractor_Start) == 44);

// The start of a death in a death volume: its type (VAND_DEATHVOLUMETYPE), and where the actor is put
// back facing which heading (radians about Y).
struct Vand_Msg_Move_DeathVolume_Start : Vand_Msg_Move_Start
{
	Kelvo_BE<u32> m_eType;
	Kelvo_BE_Vector_3 m_xRespawn;
	Kelvo_BE<f32> m_fRespawnOri;
};
static_assert(sizeof(Vand_Msg_Move_DeathVolume_Start) == 56);

// The start of a flight by a force: whether it homes on a target, and the target.
struct Vand_Msg_Move_Flung_Start : Vand_Msg_Move_Start
{
	u8 m_bTarget;
	u8 m_aucPadding[3];
	Kelvo_BE_Vector_3 m_xTarget;
};
static_assert(sizeof(Vand_Msg_Move_Flung_Start) == 52);
