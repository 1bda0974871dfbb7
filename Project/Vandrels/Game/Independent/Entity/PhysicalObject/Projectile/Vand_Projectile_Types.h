#pragma once
// The kinds of projectile and the projectile-creation message that launches one. The second
// character's slingshot sends it for each shot and the first character's gummi ball for its gum shot;
// the firer's server half receives it and hands it on to the projectile's creation.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

// Also the index of the second character's ammunition counts. Kinds 2 to 13 are his counted
// ammunition; the others are unlimited or belong to other firers.
enum VAND_PROJECTILE : u32
{
	VAND_PROJECTILE_STONE = 0,
	VAND_PROJECTILE_STEELBALL = 1,
	VAND_PROJECTILE_EGG = 2,
	VAND_PROJECTILE_GEODE = 3,
	VAND_PROJECTILE_PILL = 4,
	VAND_PROJECTILE_PINECONE = 5,
	VAND_PROJECTILE_ARCADEBULLET = 6,
	VAND_PROJECTILE_ATOM = 7,
	VAND_PROJECTILE_TUNATIN = 8,
	VAND_PROJECTILE_BASEBALL = 9,
	VAND_PROJECTILE_LASER = 10,
	VAND_PROJECTILE_M80 = 11,
	VAND_PROJECTILE_GOLDBRICK = 12,
	VAND_PROJECTILE_HALO = 13,
	VAND_PROJECTILE_GUMMI = 14,
	VAND_PROJECTILE_BARREL = 15,
	VAND_PROJECTILE_GRUMBOL_LASER = 16,
	VAND_PROJECTILE_DORVENNA_FIRE = 17,
	VAND_PROJECTILE_MOB_GUN = 18,
	VAND_PROJECTILE_MOB_ROCKETLAUNCHER = 19,
	VAND_PROJECTILE_MOB_ROCK = 20,
	VAND_PROJECTILE_ALIENBOLT = 21,
	VAND_PROJECTILE_FOOTBALL = 22,
	VAND_PROJECTILE_SHOTGUN = 23,
	VAND_PROJECTILE_STARFISH = 24,
	VAND_PROJECTILE_LOGGERBULLET = 25,
	VAND_PROJECTILE_CROSSBOWBOLT = 26,
	VAND_PROJECTILE_LAWYERBRIEF = 27,
	VAND_PROJECTILE_GUNBULLET = 28,
	NUM_VAND_PROJECTILES = 29
};

// 0x8043, 40 bytes, sent by a firer to its own GUID (its server half) with entity classification 0.
// The type arrives as any word: readers bound it before indexing by it.
struct Vand_Msg_CreateProjectile
{
	static constexpr u16 MSG_ID = 0x8043;
	static constexpr u32 kuNoTarget = 999;

	// Every field written: the message layer does not clear payloads.
	void Set(u32 eType, u32 uTargetGuid, const Kelvo_Vector_3& xPosition, const Kelvo_Vector_3& xDirection, f32 fSpeed, f32 fPower)
	{
		m_eType = eType;
		m_uTargetGuid = uTargetGuid;
		m_xPosition.Set(xPosition);
		m_xDirection.Set(xDirection);
		m_fSpeed = fSpeed;
		m_fPower = fPower;
	}

	Kelvo_BE<u32> m_eType; // VAND_PROJECTILE
	Kelvo_BE<u32> m_uTargetGuid;
	Kelvo_BE_Vector_3 m_xPosition;
	Kelvo_BE_Vector_3 m_xDirection; // unit length
	Kelvo_BE<f32> m_fSpeed;			// metres per second
	Kelvo_BE<f32> m_fPower;
};
static_assert(sizeof(Vand_Msg_CreateProjectile) == 40);
