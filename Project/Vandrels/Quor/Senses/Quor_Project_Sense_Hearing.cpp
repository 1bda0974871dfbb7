/*
 * Fills and searches one character's list of heard sounds, m_xSoundList. ShouldCullSound puts the
 * game's own tests before the framework's range test, so a sound must pass both to be heard. The
 * know-all-players message goes round those tests: it hands actors straight to AddKnowledge. The
 * lookups and DestroyKnowledgeByGuid then work on that same list, whichever way a record came in.
 */
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"

Quor_Project_Sense_Hearing::Quor_Project_Sense_Hearing(Quor_Project_Knowledge_System* pxKnowledgeSystem)
	: Quor_Sense_Hearing(pxKnowledgeSystem), m_pxKnowledgeSystem(pxKnowledgeSystem)
{
	// Stands when the blueprint has no hearing parameter, so it must be set before
	// InitialiseFromBlueprint runs.
	m_fSensitivity = 1.0f;
}

void Quor_Project_Sense_Hearing::InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint)
{
	rxBlueprint.GetFloatParameter(kuParamHearingSensitivity, m_fSensitivity);
}

void Quor_Project_Sense_Hearing::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// Only the modifier is in the record. The sensitivity is not, so after a load it is whatever
	// the constructor or the blueprint gave. Reading must stay in step with WriteToChunkStream.
	ReadGameRecord(rxStream, m_fModifier);
}

void Quor_Project_Sense_Hearing::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	WriteGameRecord(rxStream, m_fModifier);
}

bool Quor_Project_Sense_Hearing::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Project_Brain::MSG_KNOW_ALL_PLAYERS)
		return Quor_Sense_Hearing::HandleMessage(pxMessage);
	// The array starts uninitialised, so only the first iCount entries may be read.
	Vand_ServerEntity_Actor* apxActors[Quor_Project_Knowledge_System::kiMaxKnownPlayers];
	const int iCount = Quor_Project_Knowledge_System::GetPlayersAndPartners(apxActors);
	for (int i = 0; i < iCount; ++i)
		AddKnowledge(apxActors[i]);
	return true;
}

bool Quor_Project_Sense_Hearing::ShouldCullSound(const Quor_Sound_Registry::SoundEntry* pxEntry) const
{
	// A source GUID of 999 stands for no source and skips the lookup. A GUID that is no longer in
	// the server actor list ends the same way, with the sound culled.
	const Vand_ServerEntity_Actor* pxSource =
		pxEntry->m_uSourceGuid != 999 ? Vand_ServerEntity_Actor::s_xList.Find(pxEntry->m_uSourceGuid) : nullptr;
	if (!pxSource)
		return true;
	const Vand_ServerEntity_Actor* pxSelf = m_pxKnowledgeSystem->GetActor();
	if (!pxSelf || !pxSelf->IsHostileTowards(pxSource->m_eAllegiance))
		return true;
	const u32 uZone = m_pxKnowledgeSystem->m_pxBrain->m_uCurrentGuardZone;
	// A character with no zone, or whose zone is not found, skips this test and is not limited by
	// place. The position tested is the sound's, not where its source stands now.
	const Vand_ServerNode_GuardZone* pxZone = uZone != 999 ? Vand_ServerNode_GuardZone::FindGuardZone(uZone) : nullptr;
	if (pxZone && !pxZone->IsPointInsideGuardZone(pxEntry->m_xPosition))
		return true;
	if (pxSource->IsTooFarOutsideWaypoints())
		return true;
	return Quor_Sense_Hearing::ShouldCullSound(pxEntry);
}

void Quor_Project_Sense_Hearing::AddKnowledge(const Vand_ServerEntity_Actor* pxActor)
{
	if (pxActor)
		AddSoundKnowledge(pxActor->GetGuid(), pxActor->GetClassification(), pxActor->GetPosition(), 0);
}

Quor_Knowledge* Quor_Project_Sense_Hearing::GetClosestThreatKnowledge()
{
	return m_pxKnowledgeSystem->FindClosestToActor(m_xSoundList, Quor_Project_Knowledge_System::AnyKnowledge);
}

Quor_Knowledge* Quor_Project_Sense_Hearing::GetThreatKnowledgeOnGuid(u32 uGuid)
{
	return Quor_FindKnowledgeOnGuid(m_xSoundList, uGuid);
}

Quor_Knowledge* Quor_Project_Sense_Hearing::GetThreatKnowledgeWithID(u32 uKnowledgeID)
{
	return Quor_FindKnowledgeWithID(m_xSoundList, uKnowledgeID);
}

void Quor_Project_Sense_Hearing::DestroyKnowledgeByGuid(u32 uGuid)
{
	for (auto* pxNode = m_xSoundList.GetHead(); pxNode;)
	{
		// Taken before the node can be removed, because pxNode must not be followed afterwards.
		// The walk goes on after a match, since AddKnowledge can leave several records of one
		// GUID.
		auto* pxNext = pxNode->m_pxNext;
		if (pxNode->m_pxObject->m_uSourceGuid == uGuid)
		{
			// The pooled record and the list node are released separately. Between the two calls
			// the node still points at a released record, so nothing may read it there.
			Quor_Knowledge_Pool::DeleteKnowledge(pxNode->m_pxObject);
			m_xSoundList.RemoveNode(pxNode);
		}
		pxNode = pxNext;
	}
}
