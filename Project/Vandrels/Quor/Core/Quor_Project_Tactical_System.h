#pragma once
// The tactical layer of the game's brains. Here its constants that the actors and the damage rules
// read: how long a block lasts, the melee reach, height and half angle, and the cosine of the arc in
// which a blocking actor stops a blow. The layer itself comes with the AI.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Quor_Project_Tactical_System
{
public:
	static constexpr f32 s_fBlockingTime = 2.0f;
	static constexpr f32 s_fMeleeRange = 2.0f;
	static constexpr f32 s_fMeleeHeight = 2.0f;
	static constexpr f32 s_fMeleeAttackAngle = 0.785398f;
	static constexpr f32 s_fMeleeAttackCosAngle = 0.707f;
};
