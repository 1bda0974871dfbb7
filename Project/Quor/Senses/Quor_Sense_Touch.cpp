/*
 * Remembers the blows a character has felt until the touch duration passes without another from
 * the same source. NewTouchData adds a record or refreshes the one its source already has, and
 * Update ages them. Records come from the shared pool and go back to it when they expire, are
 * rejected or the sense is destroyed.
 */
#include "Project/Quor/Senses/Quor_Sense_Touch.h"

f32 Quor_Sense_Touch::s_fTouchDuration = 2.0f;

Quor_Sense_Touch::Quor_Sense_Touch(Quor_Knowledge_System_Standard* pxKnowledgeSystem)
	: Quor_Sense(pxKnowledgeSystem), m_xTouchList(kuHashSize)
{
}

Quor_Sense_Touch::~Quor_Sense_Touch() { Quor_RemoveAllKnowledge(m_xTouchList); }

void Quor_Sense_Touch::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) { ReadFrameworkRecord(rxStream, m_fModifier); }

void Quor_Sense_Touch::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	WriteFrameworkRecord(rxStream, m_fModifier);
}

// With slices of 0.5 s and a duration of 2, a record goes on the fourth update after its last
// blow.
void Quor_Sense_Touch::Update(float fTimeslice) { Quor_AgeKnowledge(m_xTouchList, fTimeslice, s_fTouchDuration); }

void Quor_Sense_Touch::NewTouchData(u32 uSourceGuid, u32 uSourceClassification, f32, const Kelvo_Vector_3& xPosition,
									const Kelvo_Vector_3& xDirection, u32 uType)
{
	Quor_Knowledge* pxKnowledge = Quor_Knowledge_Pool::NewKnowledge();
	if (!pxKnowledge)
		return;
	pxKnowledge->m_uSourceGuid = uSourceGuid;
	pxKnowledge->m_uSourceClassification = uSourceClassification;
	pxKnowledge->m_iSenseID = Quor_Knowledge::SENSE_TOUCH;
	pxKnowledge->m_uTypeInformation = uType;
	pxKnowledge->m_xPosition = xPosition;
	pxKnowledge->m_xDirection = xDirection;
	// The record is filled before this test because ShouldCullTouch is given the record to judge.
	if (ShouldCullTouch(*pxKnowledge))
	{
		Quor_Knowledge_Pool::DeleteKnowledge(pxKnowledge);
		return;
	}
	// Blows from source 999 are never matched to an earlier one, so each has its own record and
	// age.
	Quor_Knowledge* pxKnown = uSourceGuid != 999 ? Quor_FindKnowledgeOnGuid(m_xTouchList, uSourceGuid) : nullptr;
	if (!pxKnown)
	{
		if (!m_xTouchList.Add(pxKnowledge))
			Quor_Knowledge_Pool::DeleteKnowledge(pxKnowledge);
		return;
	}
	Quor_Knowledge_Pool::DeleteKnowledge(pxKnowledge);
	// The known record is refreshed in place, keeping its ID and the classification from its first
	// blow.
	pxKnown->m_uTypeInformation = uType;
	pxKnown->m_fAge = 0.0f;
	pxKnown->m_xPosition = xPosition;
	pxKnown->m_xDirection = xDirection;
}

bool Quor_Sense_Touch::ShouldCullTouch(Quor_Knowledge&) const { return m_fSensitivity * m_fModifier == 0.0f; }
