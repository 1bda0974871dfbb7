#pragma once
// The first character's command (message 0x8042, 36 bytes): the player's 32 bytes, then a flag word
// with the ball, helium and gummi toggles and the gummi blast. The low 28 bits are spare and left as
// they are.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player_CommandMessage.h"

class Vand_ClientEntity_Tovik;

struct Vand_ClientEntity_Tovik_CommandMessage : Vand_ClientEntity_Player_CommandMessage
{
	// m_uTovikFlags, from the top bit.
	static constexpr u32 kuBallToggle = 0x80000000u;
	static constexpr u32 kuHeliumToggle = 0x40000000u;
	static constexpr u32 kuGummiToggle = 0x20000000u;
	static constexpr u32 kuRequestGummiBlast = 0x10000000u;
	static constexpr u32 kuTovikUnusedBits = 0x0FFFFFFFu;

	// The player's part, then the four bits of the tail.
	void FillIn_TovikCommand(const Vand_ClientEntity_Tovik* pxTovik);

	bool HasTovikFlag(u32 uMask) const { return (u32(m_uTovikFlags) & uMask) != 0; }

	Kelvo_BE<u32> m_uTovikFlags;
};
static_assert(sizeof(Vand_ClientEntity_Tovik_CommandMessage) == 36);
