#pragma once
// The base of every move an actor's movement system runs. This holds what the game camera reads: the
// move's class hash. The move's animation, timing and requests come with the actors and moves.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_Move
{
public:
	explicit Vand_Move(u32 uClassHash) : m_uClassHash(uClassHash) {}
	virtual ~Vand_Move() = default;

	u32 GetHash() const { return m_uClassHash; }

private:
	u32 m_uClassHash;
};
