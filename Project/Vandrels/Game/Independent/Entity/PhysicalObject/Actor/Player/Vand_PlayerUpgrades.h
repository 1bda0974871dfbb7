#pragma once
// The upgrades the players have earned, shared by every character: a word of permission flags (with
// the health level in two of its bits) and four power levels. Static members; Initialise gives the
// start of a new game, the upgrade message and the saves change them.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// The permission word, bits counted from the most significant.
union PlayerUpgradeFlagsUnion
{
	static constexpr u32 kuTovikballPermitted = 0x80000000u;
	static constexpr u32 kuHeliumTovikPermitted = 0x40000000u;
	static constexpr u32 kuGummiTovikPermitted = 0x20000000u;
	static constexpr u32 kuHaldaMobPermitted = 0x10000000u;
	static constexpr u32 kuDeployTillowPermitted = 0x08000000u;
	static constexpr u32 kuJorvmanPermitted = 0x04000000u;
	static constexpr u32 kuGrapplePermitted = 0x02000000u;
	static constexpr u32 kuSaxaphoneStunPermitted = 0x01000000u;
	static constexpr u32 kuHandOfZantorPermitted = 0x00800000u;
	static constexpr u32 kuHandOfZantorFlickPermitted = 0x00400000u;
	static constexpr u32 kuHandOfZantorLightningPermitted = 0x00200000u;
	static constexpr u32 kuHealthLevelMask = 0x00180000u; // 0 to 3
	static constexpr u32 kuHealthLevelShift = 19;

	u32 m_uAllFlags;
};

class Vand_PlayerUpgrades
{
public:
	// A new game: the ball, the mob, the deployable Tillow, the costume, the stun and the hand.
	static constexpr u32 kuStartingFlags = 0x9D800000u;

	// The starting flags and every level 1.
	static void Initialise();
	// The health upgrade level, 0 to 3 (the index into the characters' health values).
	static u32 GetHealthLevel()
	{
		return (m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuHealthLevelMask) >> PlayerUpgradeFlagsUnion::kuHealthLevelShift;
	}

	static PlayerUpgradeFlagsUnion m_xFlags;
	static u32 m_uHaldaMobLevel;
	static u32 m_uJorvSlingshotLevel;
	static u32 m_uJorvGlideLevel;
	static u32 m_uWennSaxaphoneStunLevel;
};
