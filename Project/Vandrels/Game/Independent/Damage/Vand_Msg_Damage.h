#pragma once
// The damage message (0x8040) that every attack in the game ends in, and the damage types it carries.
// A physical object's resistance word has bit (1 << type) set for each type it ignores.
//
// The attacker travels in the payload (m_uSourceEntity); the message's From is not read. The
// direction's length carries nothing: receivers normalise it.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

enum VAND_DAMAGETYPE : u32
{
	VAND_DT_NORMAL = 0,
	VAND_DT_TOVIKBALL = 1,
	VAND_DT_MOB = 2,
	VAND_DT_SAXSTUN = 3,
	VAND_DT_CRUSH = 4,
	VAND_DT_EXPLOSIVE = 5,
	VAND_DT_HOZ_FLICK = 6,
	VAND_DT_HOZ_LIGHTNING = 7,
	VAND_DT_HOZ_OBJECT_EXPLOSION = 8,
	VAND_DT_PROJECTILE = 9,
	VAND_DT_BOSS_FIRE = 10,
	VAND_DT_GUMMI = 11,
	VAND_NUM_DAMAGETYPES = 12,
};

struct Vand_Msg_Damage
{
	static constexpr u16 MSG_ID = 0x8040;
	// m_uFlags.
	static constexpr u32 kuPush = 0x01;
	static constexpr u32 kuUnblockable = 0x02;
	static constexpr u32 kuHurtPeaceful = 0x04;
	static constexpr u32 kuHurtNeutral = 0x08;
	static constexpr u32 kuKill = 0x10;
	static constexpr u32 kuHypnotise = 0x20;
	static constexpr u32 kuQuietDeath = 0x40;

	Kelvo_BE_Vector_3 m_xDirection;
	Kelvo_BE<u32> m_uFlags;
	Kelvo_BE<f32> m_fDamage;
	Kelvo_BE<u32> m_eType; // VAND_DAMAGETYPE; any value may arrive
	Kelvo_BE<u32> m_uSourceEntity; // 999: none
	Kelvo_BE<s32> m_iHitLocation;
	Kelvo_BE<u32> m_uHitAttachment;
	Kelvo_BE_Vector_3 m_xPosition;
};
static_assert(sizeof(Vand_Msg_Damage) == 48);
