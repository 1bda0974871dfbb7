#pragma once
// What a non-player character's attack of one kind does: the damage of a blow or shot, the seconds
// between two, and the distances (metres) at which it is used. Read from a weapon blueprint.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Vand_Weapon_Data
{
	f32 m_fDamageDone = 0.0f;
	f32 m_fFireDelay = 0.0f;
	f32 m_fMaxDistance = 0.0f;
	f32 m_fMinDistance = 0.0f;
};
