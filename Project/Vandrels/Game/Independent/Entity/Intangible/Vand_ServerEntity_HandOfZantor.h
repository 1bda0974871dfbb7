#pragma once
// The server half of the third character's hand power. While any hand is active no player may
// switch characters; the hand itself comes with the characters, and until then none is ever active.
// Its state word is the part the character using it reads and writes: whether the power runs and
// whether it is being ended.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_ServerEntity_HandOfZantor
{
public:
	// m_uZantorFlags, from the top bit.
	static constexpr u32 kuHoZActive = 0x80000000u;
	static constexpr u32 kuObjectDropEnabled = 0x40000000u;
	static constexpr u32 kuDeactivating = 0x20000000u;

	bool IsHoZActive() const { return (m_uZantorFlags & kuHoZActive) != 0; }
	bool IsDeactivating() const { return (m_uZantorFlags & kuDeactivating) != 0; }
	void SetDeactivating(bool bSet) { m_uZantorFlags = bSet ? m_uZantorFlags | kuDeactivating : m_uZantorFlags & ~kuDeactivating; }

	u32 m_uZantorFlags = kuObjectDropEnabled;

	// The hands active now.
	static inline u32 m_uHoZActiveCount = 0;
};
