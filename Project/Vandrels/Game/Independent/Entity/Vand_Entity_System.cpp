#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator> Vand_Entity_System::s_xClientCreatorsFromUpdate;
Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator> Vand_Entity_System::s_xClientCreatorsByMessage;

namespace
{
constexpr u32 META_CHARACTER_FIRST = 2010, META_CHARACTER_LAST = 2013;
constexpr u32 META_PLAYER_FIRST = 2020, META_PLAYER_LAST = 2023;
constexpr u32 META_COMPANIONS = 2030;
constexpr u32 META_MOB = 2040;
constexpr u16 MSG_GAMESCENE_TELEPORTED = 57;

bool IsCharacter(u32 uGuid) { return uGuid >= META_CHARACTER_FIRST && uGuid <= META_CHARACTER_LAST; }
bool IsPlayerOnly(u32 uGuid) { return uGuid >= META_PLAYER_FIRST && uGuid <= META_PLAYER_LAST; }

// Calls fnVisit(actor, whether it is a companion) on every member of an NPC list, in list order.
template <class Visit> void ForEach(Kelvo_Hashed_List<Vand_ServerActor_NPC>& rxList, bool bCompanions, Visit&& fnVisit)
{
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(rxList); !xIt.Done(); xIt.Next())
		fnVisit(*xIt.GetCurrent(), bCompanions);
}

// The player of the GUID's character and then, for 2010 to 2013, its companion: fnVisit on each one
// found; answers whether any was.
template <class Visit> bool ForEachOfCharacter(u32 uGuid, Visit&& fnVisit)
{
	bool bFound = false;
	if (Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::FindPlayerForMetaGUID(uGuid))
	{
		fnVisit(*pxPlayer, false);
		bFound = true;
	}
	if (!IsCharacter(uGuid))
		return bFound;
	if (Vand_ServerActor_NPC* pxBuddy = Vand_ServerActor_NPC::FindBuddyForMetaGUID(uGuid))
	{
		fnVisit(*pxBuddy, true);
		bFound = true;
	}
	return bFound;
}

// Calls fnVisit on the actors a meta GUID names (the mob's members only with bIncludeMob); false for
// a GUID that is no meta GUID. rbFound: whether a player or companion was found for 2010 to 2023.
template <class Visit> bool VisitMetaGuid(u32 uGuid, bool bIncludeMob, Visit&& fnVisit, bool& rbFound)
{
	rbFound = false;
	if (IsCharacter(uGuid) || IsPlayerOnly(uGuid))
		rbFound = ForEachOfCharacter(uGuid, fnVisit);
	else if (uGuid == META_COMPANIONS)
		ForEach(Vand_ServerActor_NPC::s_xBuddies, true, fnVisit);
	else if (uGuid == META_MOB && bIncludeMob)
		ForEach(Vand_ServerActor_NPC::s_xMob, false, fnVisit);
	else if (uGuid != META_MOB)
		return false;
	return true;
}

// A companion whose brain is in its gamescene behaviour is told that it was teleported.
void NotifyGamesceneOfTeleport(const Vand_ServerEntity_Actor& rxActor)
{
	const Quor_Project_Brain* pxBrain = rxActor.m_pxBrain;
	if (!pxBrain || !pxBrain->m_pxFirstBehaviour || pxBrain->m_pxFirstBehaviour->GetType() != Quor_Behaviour::TYPE_GAMESCENE)
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_GAMESCENE_TELEPORTED, 0, 0, nullptr);
	if (!pxMsg)
		return;
	pxMsg->To = rxActor.GetGuid();
	pxMsg->From = 0;
	Kelvo_Network::Send(pxMsg, true, true);
}
} // namespace

// 2020 to 2023 answer false when no player plays the character, so that the engine looks for an
// entity of that GUID (and finds none); the others answer true whether anyone was found or not.
bool Vand_Entity_System::DeliverMessageToMetaGUID(const Kelvo_Message* pxMsg)
{
	const u32 uGuid = pxMsg->To;
	bool bFound;
	if (!VisitMetaGuid(uGuid, true, [pxMsg](Vand_ServerEntity_Actor& rxActor, bool) { rxActor.HandleMessage(pxMsg); },
					   bFound))
		return false;
	return bFound || !IsPlayerOnly(uGuid);
}

// 2040 teleports nobody.
bool Vand_Entity_System::TeleportServerEntity(u32 uGuid, const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation)
{
	Kelvo_Matrix_3x3 xMatrix;
	xOrientation.ToMatrix(xMatrix);
	bool bFound;
	return VisitMetaGuid(uGuid, false,
						 [&](Vand_ServerEntity_Actor& rxActor, bool bCompanion) {
							 rxActor.TeleportTo(xPosition, xMatrix, true);
							 if (bCompanion)
								 NotifyGamesceneOfTeleport(rxActor);
						 },
						 bFound);
}

bool Vand_Entity_System::SendAttractionPulseToMetaGUID(u32 uGuid, const Kelvo_ServerNode_GamesceneAttractor* pxAttractor)
{
	bool bFound;
	return VisitMetaGuid(
		uGuid, true, [pxAttractor](Vand_ServerEntity_Actor& rxActor, bool) { AttractServerEntity(&rxActor, pxAttractor); },
		bFound);
}

// The attractor's own test of health and range, and its pulse.
void Vand_Entity_System::AttractServerEntity(const Kelvo_ServerEntity_PhysicalObject* pxEntity,
											 const Kelvo_ServerNode_GamesceneAttractor* pxAttractor)
{
	if (pxEntity)
		pxAttractor->SendAttractionPulseToEntity(*pxEntity);
}
