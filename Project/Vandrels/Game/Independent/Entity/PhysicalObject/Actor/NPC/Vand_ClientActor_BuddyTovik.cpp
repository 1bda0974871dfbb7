/*
 * Sets up a companion with its own sounds through SetupBuddy and keeps it in s_xList from
 * construction to destruction, leaving messages and frame updates to the base actor's handling.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyTovik.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

Kelvo_Hashed_List<Vand_ClientActor_BuddyTovik> Vand_ClientActor_BuddyTovik::s_xList(Vand_ClientActor_BuddyTovik::kuHashSize);

Vand_ClientActor_BuddyTovik::Vand_ClientActor_BuddyTovik(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	SetupBuddy(Vand_ClientActor_NPC::CLASSIFICATION, kuFlinchSound, kuJumpSound);
	s_xList.Add(this);
}

Vand_ClientActor_BuddyTovik::~Vand_ClientActor_BuddyTovik() { s_xList.Remove(this); }
