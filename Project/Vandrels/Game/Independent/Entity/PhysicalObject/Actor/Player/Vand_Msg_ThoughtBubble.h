#pragma once
// The use hint (message 0x8005, 8 bytes), from the server half of a character to its client half: on,
// with the bubble picture of the character a usable object asks for, or off again.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Vand_Msg_ThoughtBubble
{
	static constexpr u16 MSG_ID = 0x8005;
	// The bubble pictures of the needed characters 1 to 5 are 4 to 8.
	static constexpr u32 kuFirstCharacterTexture = 3;

	// The hint for a needed character (1 to 5), or the hint's end for 0; the bytes not written are 0.
	static Vand_Msg_ThoughtBubble ForNeededCharacter(u32 uVandrelNeeded)
	{
		Vand_Msg_ThoughtBubble xHint{};
		xHint.m_bUsingThoughtBubble = uVandrelNeeded != 0 ? 1 : 0;
		if (uVandrelNeeded != 0)
			xHint.m_uTextureIndex = uVandrelNeeded + kuFirstCharacterTexture;
		return xHint;
	}

	u8 m_bUsingThoughtBubble;
	u8 m_aucUnused[3];
	Kelvo_BE<u32> m_uTextureIndex; // written only while the hint is on
};
static_assert(sizeof(Vand_Msg_ThoughtBubble) == 8);
