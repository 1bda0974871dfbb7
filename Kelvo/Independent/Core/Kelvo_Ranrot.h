#pragma once
// The state of the engine's random-number generator: two signed 32-bit words. One step makes
// h' = (high << 16) + (high >> 16, sign bits copied in) + low and then high = h', low = low + h', all
// in wrapping 32-bit arithmetic; the step's value is h'. The sequence is part of the game's
// behaviour (choices, delays, AI picks), so it is kept exactly.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Ranrot
{
public:
	s32 m_iHigh;
	s32 m_iLow;

	// Advances the state one step and returns the new high word as an unsigned number. The sums run
	// in unsigned arithmetic, where wrapping is defined.
	u32 Step()
	{
		u32 uHigh = (static_cast<u32>(m_iHigh) << 16) + static_cast<u32>(m_iHigh >> 16) + static_cast<u32>(m_iLow);
		m_iHigh = static_cast<s32>(uHigh);
		m_iLow = static_cast<s32>(static_cast<u32>(m_iLow) + uHigh);
		return uHigh;
	}
};
