#pragma once
// The base of every move an actor's movement system runs. This holds what the game camera and the
// actor read: the move's class hash, and whether the actor's own velocity and facing drive it (clear:
// the move publishes the actor's place or facing). The move's animation, timing and requests come
// with the moves.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_Move
{
public:
	explicit Vand_Move(u32 uClassHash) : m_uClassHash(uClassHash) {}
	virtual ~Vand_Move() = default;

	u32 GetHash() const { return m_uClassHash; }

	bool m_bUseVelocity = true;
	bool m_bUseOwnerOri = true;

private:
	u32 m_uClassHash;
};
