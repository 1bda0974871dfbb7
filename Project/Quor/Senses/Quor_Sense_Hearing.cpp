/*
 * Rebuilds the list of heard sounds from the shared registry on each update. Update empties the
 * list and offers each registry entry to ShouldCullSound, and AddSoundKnowledge turns those kept
 * into pool records. A sound heard in two updates gets a new record and a new ID, so neither
 * should be held on to across updates.
 */
#include "Project/Quor/Senses/Quor_Sense_Hearing.h"

#include "Project/Quor/Core/Quor_System.h"

Quor_Sense_Hearing::~Quor_Sense_Hearing() { Quor_RemoveAllKnowledge(m_xSoundList); }

void Quor_Sense_Hearing::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	ReadFrameworkRecord(rxStream, m_fModifier);
}

void Quor_Sense_Hearing::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	WriteFrameworkRecord(rxStream, m_fModifier);
}

void Quor_Sense_Hearing::Update(float)
{
	// Emptied before the early return, so that a sense gone deaf also forgets what it last heard.
	Quor_RemoveAllKnowledge(m_xSoundList);
	const Quor_Sound_Registry* pxRegistry = Quor_System::s_pxSoundRegistry;
	if (IsDeaf() || !pxRegistry)
		return;
	for (auto* pxNode = pxRegistry->m_xEntryList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
	{
		const Quor_Sound_Registry::SoundEntry* pxEntry = pxNode->m_pxObject;
		if (!ShouldCullSound(pxEntry))
			AddSoundKnowledge(pxEntry->m_uSourceGuid, pxEntry->m_uClassification, pxEntry->m_xPosition,
							  pxEntry->m_uSoundType);
	}
}

bool Quor_Sense_Hearing::ShouldCullSound(const Quor_Sound_Registry::SoundEntry* pxEntry) const
{
	// A range of 20, sensitivity 0.5 and modifier 2 reach 20. A sound offset by 12 and 16 gives
	// 400 against 400 and is still heard.
	const f32 fReach = m_fModifier * (pxEntry->m_fRange * m_fSensitivity);
	return (pxEntry->m_xPosition - m_xPosition).MagnitudeSquared() > fReach * fReach;
}

bool Quor_Sense_Hearing::AddSoundKnowledge(u32 uSourceGuid, u32 uClassification, const Kelvo_Vector_3& xPosition,
										   u32 uType)
{
	Quor_Knowledge* pxKnowledge = Quor_Knowledge_Pool::NewKnowledge();
	if (!pxKnowledge)
		return false;
	pxKnowledge->m_uSourceGuid = uSourceGuid;
	pxKnowledge->m_uSourceClassification = uClassification;
	pxKnowledge->m_iSenseID = Quor_Knowledge::SENSE_HEARING;
	pxKnowledge->m_uTypeInformation = uType;
	pxKnowledge->m_xPosition = xPosition;
	pxKnowledge->m_xDirection = xPosition - m_xPosition;
	pxKnowledge->m_fDistance = pxKnowledge->m_xDirection.Magnitude();
	if (m_xSoundList.AddHead(pxKnowledge))
		return true;
	// The list did not take the record, so it is returned here or nothing would ever free it.
	Quor_Knowledge_Pool::DeleteKnowledge(pxKnowledge);
	return false;
}
