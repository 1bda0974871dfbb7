#pragma once
// The client update (message 90, 172 bytes) of the non-player characters: the actor's 140 bytes, then
// what the client twin needs of the NPC: its flinch sound, the carried items, the knockdown time, a
// one-shot animation and the four mob requests. Of m_uNPCFlags only the four top bits carry anything;
// the server writes the 28 low bits and the spare word as 0, and the client reads neither.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"

class Kelvo_Message;
class Vand_ClientActor_NPC;

struct Vand_Message_NPC_ClientUpdate : Vand_Message_Actor_ClientUpdate
{
	// m_uNPCFlags, from the top bit (the same four bits as the NPC's own flag words).
	static constexpr u32 kuMobAttackRequested = 0x80000000u;
	static constexpr u32 kuMobBuildRequested = 0x40000000u;
	static constexpr u32 kuMobWaitRequested = 0x20000000u;
	static constexpr u32 kuMobRangedAttackRequested = 0x10000000u;
	static constexpr u32 kuMobRequests = 0xF0000000u;

	// The NPC part of an update, or null when the payload is shorter than the whole record (the actor
	// part of a shorter update is still the actor base's to read). Logs nothing: a short update is a
	// plain actor update, not a fault.
	static const Vand_Message_NPC_ClientUpdate* GetNPCPayload(const Kelvo_Message* pxMsg);

	// The client's NPC fields from bytes 140 to 167: the flinch sound first, then the items and the
	// knockdown time, the four mob requests (its other flag bits kept), and the one-shot animation
	// when the update carries one (a 0 leaves a pending one in place). fTime is not used.
	void Extract_NPC(Vand_ClientActor_NPC* pxClient, f32 fTime) const;

	Kelvo_BE<u32> m_uFlinchSoundHash;
	Kelvo_BE<u32> m_uWeapon;
	Kelvo_BE<u32> m_uRangedWeapon;
	Kelvo_BE<u32> m_uTool;
	Kelvo_BE<f32> m_fSecondsSpentInKnockdown;
	Kelvo_BE<u32> m_uAnimToPlay; // 0: none
	Kelvo_BE<u32> m_uNPCFlags;
	Kelvo_BE<u32> m_uSpareBits_NPCFlags; // carries nothing
};
static_assert(sizeof(Vand_Message_NPC_ClientUpdate) == 172);
