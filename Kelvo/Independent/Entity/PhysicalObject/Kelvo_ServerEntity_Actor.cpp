/*
 * Defines the actor registry, a hashed list built with size 4.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Actor.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> Kelvo_ServerEntity_Actor::s_xList(Kelvo_ServerEntity_Actor::kuHashSize);
