#pragma once
// The server half of the third character's hand power. While any hand is active no player may
// switch characters; the hand itself comes with the characters, and until then none is ever active.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_ServerEntity_HandOfZantor
{
public:
	// The hands active now.
	static inline u32 m_uHoZActiveCount = 0;
};
