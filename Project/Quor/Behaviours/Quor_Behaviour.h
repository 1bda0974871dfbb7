#pragma once
// A behaviour of an AI brain's stack. Here what the game's entity hooks read: its type, in the low
// 16 bits of m_uType (5: the gamescene behaviour). The behaviours themselves come with the AI.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Quor_Behaviour
{
public:
	static constexpr u32 TYPE_GAMESCENE = 5;

	u32 GetType() const { return m_uType & 0xFFFF; }

	u32 m_uType = 0;
};
