#pragma once
// The payloads of the messages a server actor reads besides the damage and move messages: a change of
// side (0x8006), invulnerability (0x8021), an animation event the client twin reached (0x803D), a new
// kind of body (0x8050), the dazed state (0x8051) and the start of a melee attack (0x8052). A damage of fMELEE_DAMAGE_USE_WEAPON_DATA in an attack stands for the actor's own melee
// damage; an attack that ends at once is a single blow, any other lasts until message 0x8053.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

struct Vand_Msg_SwitchAllegiance
{
	Kelvo_BE<u32> m_uNewAllegiance;
	Kelvo_BE<u32> m_auAllegianceReaction[5];
};
static_assert(sizeof(Vand_Msg_SwitchAllegiance) == 24);

// 0x803D: the animation flags the client twin's animation triggered (0x20: an attack's hit frame).
struct Vand_Msg_AnimFlag_Triggered
{
	Kelvo_BE<u32> m_uAnimFlagSet;
};
static_assert(sizeof(Vand_Msg_AnimFlag_Triggered) == 4);

// 0x8050: the kind of body the character now has (KELVO_PHYSICS_OBJECT_*).
struct Vand_Msg_SetPhysicsObjecttype
{
	static constexpr u16 MSG_ID = 0x8050;
	Kelvo_BE<u32> uPhysicsObjectType;
};
static_assert(sizeof(Vand_Msg_SetPhysicsObjecttype) == 4);

// 0x8021 (invulnerable) and 0x8051 (dazed): one byte, 0 or not.
struct Vand_Msg_Flag
{
	u8 m_bValue;
};
static_assert(sizeof(Vand_Msg_Flag) == 1);

struct Vand_Message_Actor_BeginMeleeAttack
{
	Kelvo_BE<f32> m_fDamage;
	Kelvo_BE<f32> m_fRange;
	Kelvo_BE<f32> m_fHeight;
	Kelvo_BE<f32> m_fHalfAngleWidth;
	Kelvo_BE<u32> m_uDamageFlags;
	Kelvo_BE<u32> m_eDamageType; // VAND_DAMAGETYPE
	Kelvo_BE<f32> m_fPowerCost;
	u8 m_bEndImmediately;
	u8 m_aucPadding[3];
};
static_assert(sizeof(Vand_Message_Actor_BeginMeleeAttack) == 32);
