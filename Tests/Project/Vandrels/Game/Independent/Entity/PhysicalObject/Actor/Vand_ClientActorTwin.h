#pragma once
// The game's row of the client-creation table for an actor's twin, as the tests give it: a client
// actor that keeps its own model (as the character classes do), on the updateable list and set up
// from its server twin's first update.
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

inline Kelvo_Entity_Client* Vand_MakeClientActorTwin(const Kelvo_Message* pxMsg)
{
	auto* pxActor = new Vand_ClientEntity_Actor(pxMsg->GetFromGuid());
	pxActor->m_bClientControlsShapeSkinAndAnim = true;
	pxActor->AddToUpdateableList();
	pxActor->InitialiseFromUpdateMsg(pxMsg);
	return pxActor;
}
