#pragma once
// The player command (message 0x8042, 32 bytes): what the client half of a character asks of its
// server half every frame it updates, with the heading and position the client drove the body to.
// Jorv, Tovik and Halda send 36 bytes whose first 32 are this record. The movement input and the
// spare flag bits are never written by the sender nor read by the receiver; senders zero them.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

class Vand_ClientEntity_Player;

struct Vand_ClientEntity_Player_CommandMessage
{
	static constexpr u16 MSG_ID = 0x8042;
	// m_uFlags, from the top bit.
	static constexpr u32 kuUse = 0x80000000u;
	static constexpr u32 kuPlayerSwitch = 0x40000000u;
	static constexpr u32 kuPunchRequested = 0x20000000u;
	static constexpr u32 kuBerserkRequested = 0x10000000u;
	static constexpr u32 kuSpareBits = 0x0FFFFFFFu;

	// The heading, the current position and the four requests of the player; the spare bits are kept.
	void FillIn_Command(const Vand_ClientEntity_Player* pxPlayer);

	bool HasFlag(u32 uMask) const { return (u32(m_uFlags) & uMask) != 0; }

	Kelvo_BE<f32> m_fOrientY; // radians
	Kelvo_BE_Vector_3 m_xPosition;
	Kelvo_BE_Vector_3 m_xMovementInput;
	Kelvo_BE<u32> m_uFlags;
};
static_assert(sizeof(Vand_ClientEntity_Player_CommandMessage) == 32);
