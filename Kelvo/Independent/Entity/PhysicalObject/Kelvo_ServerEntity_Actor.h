#pragma once
// The registry of the server actors, which the look-at trigger reads. No engine class files itself
// there; the game's actors do.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

class Kelvo_ServerEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 4;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> s_xList;
};
