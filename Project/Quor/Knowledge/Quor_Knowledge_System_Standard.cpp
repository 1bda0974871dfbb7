/*
 * Passes each call on a brain's knowledge system to its senses, through a three-slot array that
 * GetSenses fills and whose null slots are skipped or replaced by a stand-alone record. The array
 * also fixes the order of the version 1 records, for reading and for writing. Initialise has to
 * come before a load for the values to reach a sense, and Shutdown undoes it.
 */
#include "Project/Quor/Knowledge/Quor_Knowledge_System_Standard.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Project/Quor/Senses/Quor_Sense_Hearing.h"
#include "Project/Quor/Senses/Quor_Sense_Touch.h"
#include "Project/Quor/Senses/Quor_Sense_Vision.h"

void Quor_Knowledge_System_Standard::GetSenses(Quor_Sense* apxSenses[3]) const
{
	apxSenses[0] = m_pxVision;
	apxSenses[1] = m_pxHearing;
	apxSenses[2] = m_pxTouch;
}

void Quor_Knowledge_System_Standard::InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint)
{
	Quor_Sense* apxSenses[3];
	GetSenses(apxSenses);
	for (Quor_Sense* pxSense : apxSenses)
		if (pxSense)
			pxSense->InitialiseFromBlueprint(rxBlueprint);
}

void Quor_Knowledge_System_Standard::ReadSenseRecord(Quor_Sense* pxSense, Kelvo_Chunk_Stream& rxStream)
{
	f32 fIgnored = 1.0f;
	// Without a sense the game layout is consumed, two version words and a modifier, and the
	// modifier ends in the local.
	if (pxSense)
		pxSense->ReadFromChunkStream(rxStream);
	else
		Quor_Sense::ReadGameRecord(rxStream, fIgnored);
}

// Goes through the static reader and not each sense's own, because a game's sense may override its
// reader to expect more than the version word and float that version 0 holds.
void Quor_Knowledge_System_Standard::ReadFrameworkRecords(Kelvo_Chunk_Stream& rxStream)
{
	f32 fIgnored = 1.0f;
	Quor_Sense::ReadFrameworkRecord(rxStream, m_pxVision ? m_pxVision->m_fRangeModifier : fIgnored);
	Quor_Sense::ReadFrameworkRecord(rxStream, m_pxHearing ? m_pxHearing->m_fModifier : fIgnored);
	Quor_Sense::ReadFrameworkRecord(rxStream, m_pxTouch ? m_pxTouch->m_fModifier : fIgnored);
}

void Quor_Knowledge_System_Standard::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// -1 matches neither layout. With any version but 0 and 1 nothing more is read and the senses
	// keep their values.
	s32 iVersion = -1;
	rxStream >> iVersion;
	if (iVersion == 0)
		ReadFrameworkRecords(rxStream);
	else if (iVersion == 1)
	{
		Quor_Sense* apxSenses[3];
		GetSenses(apxSenses);
		for (Quor_Sense* pxSense : apxSenses)
			ReadSenseRecord(pxSense, rxStream);
	}
}

void Quor_Knowledge_System_Standard::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiRecordVersion;
	Quor_Sense* apxSenses[3];
	GetSenses(apxSenses);
	for (const Quor_Sense* pxSense : apxSenses)
	{
		if (pxSense)
			pxSense->WriteToChunkStream(rxStream);
		else
			Quor_Sense::WriteGameRecord(rxStream, 1.0f);
	}
}

// This work cannot move into the constructor, where the virtual create calls would not reach a
// game's overrides. The pointers are assigned without destroying earlier senses, so a second call
// needs a Shutdown before it.
void Quor_Knowledge_System_Standard::Initialise()
{
	m_pxVision = CreateVisionSense();
	m_pxHearing = CreateHearingSense();
	m_pxTouch = CreateTouchSense();
}

void Quor_Knowledge_System_Standard::Update(float fTimeslice)
{
	Quor_Sense* apxSenses[3];
	GetSenses(apxSenses);
	for (Quor_Sense* pxSense : apxSenses)
		if (pxSense)
			pxSense->Update(fTimeslice);
}

// Must run while the knowledge pool still exists, since destroying a sense walks its records,
// which live in the pool's memory. The destroy methods below null the pointers they are given, so
// a repeated Shutdown finds nothing to do.
void Quor_Knowledge_System_Standard::Shutdown()
{
	if (m_pxVision)
		DestroyVisionSense(m_pxVision);
	if (m_pxHearing)
		DestroyHearingSense(m_pxHearing);
	if (m_pxTouch)
		DestroyTouchSense(m_pxTouch);
}

// Every sense is offered the message, whether or not an earlier one handled it.
bool Quor_Knowledge_System_Standard::HandleMessage(const Kelvo_Message* pxMessage)
{
	Quor_Sense* apxSenses[3];
	GetSenses(apxSenses);
	bool bHandled = false;
	for (Quor_Sense* pxSense : apxSenses)
		if (pxSense && pxSense->HandleMessage(pxMessage))
			bHandled = true;
	return bHandled;
}

void Quor_Knowledge_System_Standard::RenderDebugInfo()
{
	Quor_Sense* apxSenses[3];
	GetSenses(apxSenses);
	for (Quor_Sense* pxSense : apxSenses)
		if (pxSense)
			pxSense->RenderDebugInfo();
}

// Each sense is handed a pointer back to this system, which must therefore outlive it.
Quor_Sense_Vision* Quor_Knowledge_System_Standard::CreateVisionSense() { return new Quor_Sense_Vision(this); }
Quor_Sense_Hearing* Quor_Knowledge_System_Standard::CreateHearingSense() { return new Quor_Sense_Hearing(this); }
Quor_Sense_Touch* Quor_Knowledge_System_Standard::CreateTouchSense() { return new Quor_Sense_Touch(this); }

void Quor_Knowledge_System_Standard::DestroyVisionSense(Quor_Sense_Vision*& rpxSense)
{
	// The virtual destructor of Quor_Sense lets this delete destroy a game's derived sense whole.
	delete rpxSense;
	rpxSense = nullptr;
}
void Quor_Knowledge_System_Standard::DestroyHearingSense(Quor_Sense_Hearing*& rpxSense)
{
	delete rpxSense;
	rpxSense = nullptr;
}
void Quor_Knowledge_System_Standard::DestroyTouchSense(Quor_Sense_Touch*& rpxSense)
{
	delete rpxSense;
	rpxSense = nullptr;
}
