#pragma once
// The two messages of the first character's own: the resource message the client half sends its
// server half when a form action spends a resource, and the gummi hit the server half sends its client
// half for a hit reaction of the gummi ball.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

// 0x8046, 8 bytes: the amount spent and the form whose resource pays (VAND_TOVIK_STATE).
struct Vand_Msg_TovikResource
{
	static constexpr u16 MSG_ID = 0x8046;

	Kelvo_BE<f32> m_fAmount;
	Kelvo_BE<u32> m_eBallState; // any value may arrive
};
static_assert(sizeof(Vand_Msg_TovikResource) == 8);

// 0x8047, 8 bytes: the world heading the blow pushes along, and the gummi lost (200 when it ran out).
struct Vand_Msg_GummiHit
{
	static constexpr u16 MSG_ID = 0x8047;
	// An amount at or above this plays a heavy reaction.
	static constexpr f32 kfHeavy = 200.0f;

	Kelvo_BE<f32> m_fHeading; // radians
	Kelvo_BE<f32> m_fAmount;
};
static_assert(sizeof(Vand_Msg_GummiHit) == 8);
