/*
 * Ties the standard knowledge system to the game's actor and senses. The Create overrides supply
 * the game's sense types, Initialise then takes typed pointers to the same objects, and the
 * Destroy overrides clear them again. Those typed pointers are second views, not owners, and being
 * null is how the other methods know that a sense is absent. Update copies the actor's pose into
 * the senses before the standard update runs.
 */
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Touch.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

// Shutdown is called while the object is still of this class, so virtual calls made from it reach
// the overrides here; from a base destructor they would not.
Quor_Project_Knowledge_System::~Quor_Project_Knowledge_System() { Shutdown(); }

void Quor_Project_Knowledge_System::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// Starting at -1 means that a read which leaves the value untouched does not pass for version
	// 0.
	s32 iVersion = -1;
	rxStream >> iVersion;
	// The standard record follows the version word in both formats, so it is read before the
	// version is judged.
	Quor_Knowledge_System_Standard::ReadFromChunkStream(rxStream);
	if (iVersion != 0)
		return;
	ReadSenseRecord(m_pxProjectHearing ? m_pxHearing : nullptr, rxStream);
	ReadSenseRecord(m_pxProjectTouch ? m_pxTouch : nullptr, rxStream);
	ReadSenseRecord(m_pxProjectVision ? m_pxVision : nullptr, rxStream);
}

void Quor_Project_Knowledge_System::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiGameRecordVersion;
	Quor_Knowledge_System_Standard::WriteToChunkStream(rxStream);
}

void Quor_Project_Knowledge_System::Initialise()
{
	Quor_Knowledge_System_Standard::Initialise();
	// These casts are unchecked: they hold only while the Create overrides below return the game's
	// types. They must follow the standard start, which has to have set the base pointers.
	m_pxProjectVision = static_cast<Quor_Project_Sense_Vision*>(m_pxVision);
	m_pxProjectHearing = static_cast<Quor_Project_Sense_Hearing*>(m_pxHearing);
	m_pxProjectTouch = static_cast<Quor_Project_Sense_Touch*>(m_pxTouch);
}

Vand_ServerEntity_Actor* Quor_Project_Knowledge_System::GetActor() const
{
	return m_pxBrain ? m_pxBrain->m_pxMyServerActor : nullptr;
}

const Kelvo_Vector_3* Quor_Project_Knowledge_System::GetActorPosition() const
{
	const Vand_ServerEntity_Actor* pxActor = GetActor();
	// The pointer refers into the actor, so it must not be kept beyond the actor's life.
	return pxActor ? &pxActor->GetPosition() : nullptr;
}

void Quor_Project_Knowledge_System::Update(float fTimeslice)
{
	// Without an actor the senses keep their last pose, and the standard update still runs.
	if (const Vand_ServerEntity_Actor* pxActor = GetActor())
	{
		const Kelvo_Vector_3 xPosition = pxActor->GetPosition();
		const Kelvo_Vector_3 xForward = pxActor->GetOrientation().GetColumn3();
		Quor_Sense* apxSenses[3];
		GetSenses(apxSenses);
		for (Quor_Sense* pxSense : apxSenses)
		{
			if (!pxSense)
				continue;
			pxSense->m_xPosition = xPosition;
			pxSense->m_xDirection = xForward;
		}
	}
	Quor_Knowledge_System_Standard::Update(fTimeslice);
}

Quor_Sense_Vision* Quor_Project_Knowledge_System::CreateVisionSense() { return new Quor_Project_Sense_Vision(this); }
Quor_Sense_Hearing* Quor_Project_Knowledge_System::CreateHearingSense() { return new Quor_Project_Sense_Hearing(this); }
Quor_Sense_Touch* Quor_Project_Knowledge_System::CreateTouchSense() { return new Quor_Project_Sense_Touch(this); }

void Quor_Project_Knowledge_System::DestroyVisionSense(Quor_Sense_Vision*& rpxSense)
{
	Quor_Knowledge_System_Standard::DestroyVisionSense(rpxSense);
	// Left set, the typed pointer would pass the null tests in this file while referring to a
	// destroyed sense.
	m_pxProjectVision = nullptr;
}
void Quor_Project_Knowledge_System::DestroyHearingSense(Quor_Sense_Hearing*& rpxSense)
{
	Quor_Knowledge_System_Standard::DestroyHearingSense(rpxSense);
	m_pxProjectHearing = nullptr;
}
void Quor_Project_Knowledge_System::DestroyTouchSense(Quor_Sense_Touch*& rpxSense)
{
	Quor_Knowledge_System_Standard::DestroyTouchSense(rpxSense);
	m_pxProjectTouch = nullptr;
}

void Quor_Project_Knowledge_System::CreateTouchKnowledge(u32 uSourceGuid, u32 uSourceClassification, f32 fAmount,
														 const Kelvo_Vector_3& xPosition,
														 const Kelvo_Vector_3& xDirection, u32 uType)
{
	// A blow that arrives while there is no touch sense is dropped.
	if (m_pxProjectTouch)
		m_pxProjectTouch->NewTouchData(uSourceGuid, uSourceClassification, fAmount, xPosition, xDirection, uType);
}

void Quor_Project_Knowledge_System::DestroyKnowledgeByGuid(u32 uGuid)
{
	if (m_pxProjectVision)
		m_pxProjectVision->DestroyKnowledgeByGuid(uGuid);
	if (m_pxProjectHearing)
		m_pxProjectHearing->DestroyKnowledgeByGuid(uGuid);
	if (m_pxProjectTouch)
		m_pxProjectTouch->DestroyKnowledgeByGuid(uGuid);
}

int Quor_Project_Knowledge_System::GetPlayersAndPartners(Vand_ServerEntity_Actor* apxActors[kiMaxKnownPlayers])
{
	int iCount = 0;
	// Four GUIDs in each of two loops fill at most the 8 places of kiMaxKnownPlayers, so a wider
	// range needs a larger constant. Absent characters leave no gaps: players 2010 and 2012 with
	// partner 2011 take places 0, 1 and 2, and the result is 3. Places beyond the count are not
	// written.
	for (u32 uMeta = 2010; uMeta <= 2013; ++uMeta)
		if (Vand_ServerEntity_Actor* pxPlayer = Vand_ServerEntity_Player::FindPlayerForMetaGUID(uMeta))
			apxActors[iCount++] = pxPlayer;
	for (u32 uMeta = 2010; uMeta <= 2013; ++uMeta)
		if (Vand_ServerEntity_Actor* pxPartner = Vand_ServerActor_NPC::FindBuddyForMetaGUID(uMeta))
			apxActors[iCount++] = pxPartner;
	return iCount;
}
