#pragma once
// What every attractor holds: its capsule radius, its kind (a name hash; ladders are the hash of
// "Ladder"), its unique ID, its flag word (bit 0x1 enabled; the other bits are carried unchanged) and
// its run of entries in the system's link table, which the moves read.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Attractor_Data
{
public:
	static constexpr u32 kuFlagEnabled = 0x1;
	static constexpr u32 kuNoAttractor = 999;
	static constexpr u32 kuTypeLadder = 0xBDD14422;

	virtual ~Kelvo_Attractor_Data() = default;

	bool IsEnabled() const { return (m_uFlags & kuFlagEnabled) != 0; }

	f32 m_fRadius = 1.0f;
	u32 m_xType = 0;
	u32 m_uID = kuNoAttractor;
	u32 m_uFlags = kuFlagEnabled;
	u32 m_uNumLinks = 0;
	const u32* m_puLinks = nullptr; // into the system's link table; null without links
};
