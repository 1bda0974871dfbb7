#pragma once
// The playable characters' state carried from one level into the next by a transition trigger: the
// second character's ammunition, the first character's calories and gummi, and the skins of the
// fourth character's mob. One instance lives in the settings. The trigger fills it (SaveData) just
// before it asks for the transition, the level start applies it (LoadData) once the new level's
// entities exist, and the state machine empties it whenever a level is left by exit or continue.
//
// A plain host-native record of 160 bytes; the flag word counts its bits from the most significant.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_TransitionData
{
public:
	static constexpr u32 kuNumAmmoTypes = 29;
	static constexpr u32 kuNumMobSkins = 8;

	// Bits of m_uFlags, from the most significant: the record holds saved state; the second, first,
	// third and fourth character was present when it was saved. The other 27 bits are unused.
	static constexpr u32 kuValid = 0x80000000u;
	static constexpr u32 kuJorv = 0x40000000u;
	static constexpr u32 kuTovik = 0x20000000u;
	static constexpr u32 kuWenn = 0x10000000u;
	static constexpr u32 kuHalda = 0x08000000u;

	u32 m_uFlags;
	f32 m_fTovikCalories;
	f32 m_fTovikGummi;
	u32 m_auJorvAmmo[kuNumAmmoTypes]; // by projectile type
	u32 m_xMobSkinHashes[kuNumMobSkins];

	// Records the characters of the running level; where a character exists more than once the last
	// one of its list wins.
	void SaveData();
	// Applies a valid record to the characters of the new level; the character bits are not
	// consulted and the record stays valid.
	void LoadData() const;
	// Every field zero: nothing is carried.
	void Clear();
	bool IsValid() const { return (m_uFlags & kuValid) != 0; }
};
static_assert(sizeof(Vand_TransitionData) == 160, "the transition data is a 160-byte record");
