#pragma once
// The tuning of a playable character: jump, fall and turn figures and the melee attacks' damage,
// reach and cost. Distances are in metres, times in seconds, turn rates in degrees per second and
// half angles in radians. Each character holds its own copy of the defaults.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Vand_Player_Metrics
{
	f32 m_fJumpHeight;
	f32 m_fJumpDistance;
	f32 m_fRunningJumpMinFraction;
	f32 m_fStandingJumpAdjustment;
	f32 m_fStandingRunningJumpTransitionPoint;
	f32 m_fDoubleJumpHeight;
	f32 m_fDoubleJumpDistance;
	f32 m_fDoubleJumpWindow;
	f32 m_fStrafeJumpHeight;
	f32 m_fStrafeJumpVelocity;
	f32 m_fMaximumFallSpeed;
	f32 m_fIgnoreFallTimeThreshold;
	f32 m_fBigFallTimeThreshold;
	f32 m_fFallAdjustment;
	f32 m_fFallTurnRate;
	f32 m_fSmallFallHorzVelMultiplier;
	f32 m_fSmallFallHorzVelReduceTime;
	f32 m_fPlayerTurnSpeed;
	f32 m_afHealthValues[4]; // by health upgrade level
	f32 m_fNormalPunchDamage;
	f32 m_fNormalPunchRange;
	f32 m_fNormalPunchHeight;
	f32 m_fNormalPunchHalfAngle;
	f32 m_fComboEndPunchDamage;
	f32 m_fComboEndPunchRange;
	f32 m_fComboEndPunchHeight;
	f32 m_fComboEndPunchHalfAngle;
	f32 m_fComboEndJumpDamage;
	f32 m_fComboEndJumpRange;
	f32 m_fComboEndJumpHeight;
	f32 m_fComboEndJumpHalfAngle;
	f32 m_fRadialAttackDamage;
	f32 m_fRadialAttackRange;
	f32 m_fRadialAttackHeight;
	f32 m_fRadialAttackPowerCost;
	f32 m_fJumpAttackDamage;
	f32 m_fJumpAttackRange;
	f32 m_fJumpAttackHeight;
	f32 m_fJumpAttackHalfAngle;
};
static_assert(sizeof(Vand_Player_Metrics) == 42 * sizeof(f32));
