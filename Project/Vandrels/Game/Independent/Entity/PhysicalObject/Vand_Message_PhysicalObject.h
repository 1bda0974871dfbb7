#pragma once
// The payloads of the messages the game's physical objects take and send, as big-endian records. The
// designer damage (0x8024) comes from level data; the impulse (0x8041) is the knock-back a damaged
// object sends itself; the particle effect (0x8022) goes from a server object to its client twin.
// The sound event (0x804F) is one word (Vand_MsgData_Word), the link to a parent (0x8014) the
// engine's marker link (Kelvo_MsgData_PhysicalObject_LinkToMarker).
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

class Kelvo_Physics_Object;

// 0x8041: a change of the body's momentum; each flag bit as named, the rest carry nothing.
struct Vand_Msg_Impulse
{
	static constexpr u32 kuKillMomentum = 0x80000000u;
	static constexpr u32 kuIsForce = 0x40000000u;		  // scaled by the body's inverse mass
	static constexpr u32 kuLimitedImpulse = 0x20000000u; // held to length 100

	// What every receiver of the message does first. Only actor and dynamic bodies take impulses; a
	// vector that is not finite (the payload may come from level data) would poison the body, so such
	// an impulse is ignored whole, its momentum kill too. False when the body takes nothing; otherwise
	// the impulse to apply, a force already scaled by the body's inverse mass.
	bool ImpulseFor(const Kelvo_Physics_Object* pxBody, Kelvo_Vector_3& rxImpulse) const;

	Kelvo_BE_Vector_3 m_xVector;
	Kelvo_BE<u32> m_uImpulseFlags;
};
static_assert(sizeof(Vand_Msg_Impulse) == 16);

// 0x8022: a particle effect of the template, at a marker (0: none), attached to the model or not.
struct Vand_MsgData_PlayPFX
{
	static constexpr u32 kuAttach = 0x80000000u;

	Kelvo_BE<u32> m_uPFXHashID;
	Kelvo_BE<u32> m_uMarkerHashID;
	Kelvo_BE<u32> m_uFlags;
};
static_assert(sizeof(Vand_MsgData_PlayPFX) == 12);

// 0x8024: damage of a type, from a designer; the kill bit kills outright.
struct Vand_MsgData_DesignerDamage
{
	static constexpr u32 kuKill = 0x80000000u;

	Kelvo_BE<f32> m_fDamage;
	Kelvo_BE<u32> m_eType;
	Kelvo_BE<u32> m_uFlags;
};
static_assert(sizeof(Vand_MsgData_DesignerDamage) == 12);
