/*
 * Looks up and forgets one character's touch records in m_xTouchList, saves and loads its
 * modifier, and sets the touch duration that all touch senses share.
 */
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Touch.h"

#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"

Quor_Project_Sense_Touch::Quor_Project_Sense_Touch(Quor_Project_Knowledge_System* pxKnowledgeSystem)
	: Quor_Sense_Touch(pxKnowledgeSystem), m_pxKnowledgeSystem(pxKnowledgeSystem)
{
	m_fSensitivity = 1.0f;
}

void Quor_Project_Sense_Touch::InitialiseFromBlueprint(const Kelvo_Blueprint&)
{
	// The value is static, so initialising one sense also changes it for those that already exist,
	// and nothing here sets it back.
	s_fTouchDuration = kfBlueprintTouchDuration;
}

void Quor_Project_Sense_Touch::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	ReadGameRecord(rxStream, m_fModifier);
}

void Quor_Project_Sense_Touch::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	WriteGameRecord(rxStream, m_fModifier);
}

Quor_Knowledge* Quor_Project_Sense_Touch::GetClosestThreatKnowledge()
{
	return m_pxKnowledgeSystem->FindClosestToActor(m_xTouchList, Quor_Project_Knowledge_System::AnyKnowledge);
}

Quor_Knowledge* Quor_Project_Sense_Touch::GetThreatKnowledgeOnGuid(u32 uGuid)
{
	return Quor_FindKnowledgeOnGuid(m_xTouchList, uGuid);
}

void Quor_Project_Sense_Touch::DestroyKnowledgeByGuid(u32 uGuid)
{
	// One removal is enough while the list holds one record per striker. An unknown GUID changes
	// nothing.
	if (Quor_Knowledge* pxKnowledge = Quor_FindKnowledgeOnGuid(m_xTouchList, uGuid))
		Quor_RemoveKnowledge(m_xTouchList, pxKnowledge);
}
