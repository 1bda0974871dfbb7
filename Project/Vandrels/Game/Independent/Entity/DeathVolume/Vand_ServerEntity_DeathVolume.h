#pragma once
// The death volumes: places where a character drowns, falls, burns or is crushed and is put back at
// its respawn point. Here what the actors ask of them: whether a position lies inside any volume that
// is switched on. The volume entities come with the level's volumes; until then the volumes are world
// boxes their owner (a test) puts in place.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Vand_ServerEntity_DeathVolume
{
public:
	static bool IsPositionInAnyDeathVolume(const Kelvo_Vector_3& xPosition);
	static void AddActiveVolume(const Kelvo_Bounding_Box& xBox);
	static void RemoveAllVolumes();
};
