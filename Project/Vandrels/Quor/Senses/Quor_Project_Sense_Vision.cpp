/*
 * Decides which actors one character sees and keeps a record of each in m_xVisionList. Update
 * drives it: old records age, then each registered server actor goes through CanSee, and those
 * that pass go to Record and on to the two dialogue methods. The know-all-players message and
 * AddKnowledge join at Record, so they skip both the tests and the dialogue. What has already been
 * said is kept as flags on the NPC, not in the records, so it outlasts a forgotten sighting.
 */
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

#include <cfloat>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_LOS.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"

// Keep the reset range above the taunt range. The gap between them stops a player who hovers at
// the edge from setting off the taunt again and again.
f32 Quor_Project_Sense_Vision::s_fDialogueTauntRange = 1.0f;
f32 Quor_Project_Sense_Vision::s_fDialogueTauntResetRange = 2.0f;
// CanSee calls through this pointer without a check, so a replacement must never be null.
Quor_Project_Sense_Vision::LineOfSightFn Quor_Project_Sense_Vision::s_pfnTestLineOfSight =
	&Vand_LOS::TestAgainstEnvironmentAndStatics;

Quor_Project_Sense_Vision::Quor_Project_Sense_Vision(Quor_Project_Knowledge_System* pxKnowledgeSystem)
	: Quor_Sense_Vision(pxKnowledgeSystem), m_pxKnowledgeSystem(pxKnowledgeSystem)
{
	m_fRange = kfDefaultRange;
}

void Quor_Project_Sense_Vision::AddConsoleCommands()
{
	// FLT_MIN is the smallest positive normal float, not the most negative one, so the lower bound
	// given here is just above zero. As the variables go at a reset, this must be called again
	// after one to have them back.
	Kelvo_CommandConsole::AddVar(u"Dialogue.TauntRange", &s_fDialogueTauntRange, FLT_MIN, FLT_MAX,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	Kelvo_CommandConsole::AddVar(u"Dialogue.TauntResetRange", &s_fDialogueTauntResetRange, FLT_MIN, FLT_MAX,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
}

void Quor_Project_Sense_Vision::InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint)
{
	rxBlueprint.GetFloatParameter(kuParamVisionRange, m_fRange);
}

void Quor_Project_Sense_Vision::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// The modifier alone is stored. m_fRange comes from the constructor or the blueprint, not from
	// the saved record.
	ReadGameRecord(rxStream, m_fRangeModifier);
}

void Quor_Project_Sense_Vision::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	WriteGameRecord(rxStream, m_fRangeModifier);
}

bool Quor_Project_Sense_Vision::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Project_Brain::MSG_KNOW_ALL_PLAYERS)
		return Quor_Sense_Vision::HandleMessage(pxMessage);
	Vand_ServerEntity_Actor* apxActors[Quor_Project_Knowledge_System::kiMaxKnownPlayers];
	const int iCount = Quor_Project_Knowledge_System::GetPlayersAndPartners(apxActors);
	for (int i = 0; i < iCount; ++i)
		AddKnowledge(apxActors[i]);
	return true;
}

Kelvo_Vector_3 Quor_Project_Sense_Vision::GetEyePosition(const Vand_ServerEntity_Actor& rxActor)
{
	Kelvo_Vector_3 xEye = rxActor.GetPosition();
	const Kelvo_Physics_Object* pxBody = rxActor.m_pxDynamicObject;
	// Without a body or a collision object there is no height to go by, and the eye stays at the
	// actor's position.
	if (pxBody && pxBody->m_pxCollisionObject)
	{
		const Kelvo_Bounding_Box& rxBox = pxBody->m_pxCollisionObject->m_xBoundingBox;
		// A box 1.8 high puts the eye 1.62 above the position. One 3.0 high would give 2.7, which
		// the cap brings down to 2.0.
		const f32 fHeight = kfEyeHeightOfBox * (rxBox.MaxY - rxBox.MinY);
		xEye.y -= fHeight < kfMaxEyeHeight ? fHeight : kfMaxEyeHeight; // up is -Y
	}
	return xEye;
}

const Vand_ServerNode_GuardZone* Quor_Project_Sense_Vision::GetGuardZone() const
{
	// The brain is used unchecked, so it must be set before the first Update with a character.
	// Null from here means no zone limit, whether the character has no zone or its zone is not
	// found.
	const u32 uZone = m_pxKnowledgeSystem->m_pxBrain->m_uCurrentGuardZone;
	return uZone != 999 ? Vand_ServerNode_GuardZone::FindGuardZone(uZone) : nullptr;
}

void Quor_Project_Sense_Vision::Update(float fTimeslice)
{
	// Ageing comes before the check for a character, so records still run out without one. It also
	// comes before the looking: a target whose record has just expired counts as new if it is seen
	// in this same update.
	Quor_AgeKnowledge(m_xVisionList, fTimeslice, s_fVisionDuration);
	const Vand_ServerEntity_Actor* pxActor = m_pxKnowledgeSystem->GetActor();
	if (!pxActor)
		return;
	// The eye and the zone are the same for all targets, so they are worked out once, outside the
	// loop.
	const Kelvo_Vector_3 xEye = GetEyePosition(*pxActor);
	const Vand_ServerNode_GuardZone* pxZone = GetGuardZone();
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_Actor& rxTarget = *xIt.GetCurrent();
		Kelvo_Vector_3 xDirection;
		f32 fDistance = 0.0f;
		if (!CanSee(*pxActor, rxTarget, xEye, pxZone, xDirection, fDistance))
			continue;
		// A sighting the pool has no record for is dropped, but the taunt still hears of it.
		bool bNew = false;
		// Record has to run first because it sets bNew. Both results are needed, as bNew is also
		// true when no record could be made.
		if (Record(rxTarget, xDirection, fDistance, bNew) && bNew)
			PlayFirstSight(*pxActor, rxTarget);
		PlayTaunt(*pxActor, rxTarget, fDistance);
	}
}

// The tests run from cheap to dear, with the ray cast only for targets that passed the range, view
// and zone tests. On true, rxDirection is a unit vector and rfDistance the distance between the
// two positions. On false, the outputs may be untouched or half done and must not be used.
bool Quor_Project_Sense_Vision::CanSee(const Vand_ServerEntity_Actor& rxActor, const Vand_ServerEntity_Actor& rxTarget,
									   const Kelvo_Vector_3& xEye, const Vand_ServerNode_GuardZone* pxZone,
									   Kelvo_Vector_3& rxDirection, f32& rfDistance) const
{
	if (!rxTarget.IsActive() || rxTarget.IsDazed() || rxTarget.GetGuid() == rxActor.GetGuid() ||
		!rxActor.IsHostileTowards(rxTarget.m_eAllegiance))
		return false;
	rxDirection = rxTarget.GetPosition() - rxActor.GetPosition();
	rfDistance = rxDirection.Magnitude();
	if (ShouldCullOnRange(rfDistance, rxDirection) || ShouldCullOnFOV(rfDistance, rxDirection))
		return false;
	if (pxZone && !pxZone->IsPointInsideGuardZone(rxTarget.GetPosition()))
		return false;
	// Only now, because the range and view tests are given the full offset. The distance was taken
	// before this and stays valid.
	rxDirection.Normalise();
	Kelvo_LOS_InputData xRay;
	// The ray starts at the eye but runs parallel to the line between the two positions. An eye
	// 1.62 up therefore looks at a point 1.62 above the target's position.
	xRay.Initialise(xEye, rxDirection, rxActor.GetGuid(), rfDistance, true, Kelvo_LOS_InputData::kuDefaultPolyFlagsToIgnore);
	const Kelvo_LOS_OutputData* pxHit = s_pfnTestLineOfSight(&xRay);
	// Only a hit nearer than the target hides it. With the target 10 away, a wall at 7 blocks the
	// view and one at 10 or beyond does not.
	if (pxHit && pxHit->m_fDistanceToIntersection < rfDistance)
		return false;
	return !rxTarget.IsTooFarOutsideWaypoints();
}

Quor_Knowledge* Quor_Project_Sense_Vision::Record(const Vand_ServerEntity_Actor& rxTarget,
												  const Kelvo_Vector_3& xDirection, f32 fDistance, bool& rbNew)
{
	const u32 uGuid = rxTarget.GetGuid();
	// A GUID of 999 identifies nobody, so it is not searched for and such a target gets a new
	// record each time. Other GUIDs reuse the record they have.
	Quor_Knowledge* pxKnowledge = uGuid != 999 ? Quor_FindKnowledgeOnGuid(m_xVisionList, uGuid) : nullptr;
	rbNew = pxKnowledge == nullptr;
	if (rbNew)
	{
		pxKnowledge = Quor_Knowledge_Pool::NewKnowledge();
		if (!pxKnowledge)
			return nullptr;
		pxKnowledge->m_uSourceGuid = uGuid;
		pxKnowledge->m_uSourceClassification = rxTarget.GetClassification();
		pxKnowledge->m_iSenseID = Quor_Knowledge::SENSE_VISION;
		// A record that did not get into the list has no other owner, so it must go back to the
		// pool here or be lost to it.
		if (!m_xVisionList.Add(pxKnowledge))
		{
			Quor_Knowledge_Pool::DeleteKnowledge(pxKnowledge);
			return nullptr;
		}
	}
	// From here on the fields are written for new and known targets alike. Setting the age to zero
	// is what keeps a target in view from being forgotten.
	pxKnowledge->m_uTypeInformation = 0;
	pxKnowledge->m_fAge = 0.0f;
	pxKnowledge->m_xDirection = xDirection;
	pxKnowledge->m_xPosition = rxTarget.GetPosition();
	pxKnowledge->m_fDistance = fDistance;
	return pxKnowledge;
}

void Quor_Project_Sense_Vision::PlayFirstSight(const Vand_ServerEntity_Actor& rxActor,
											   const Vand_ServerEntity_Actor& rxTarget) const
{
	// The target is judged by its character type, not by the player list that PlayTaunt searches.
	if (!Vand_ClientEntity_Actor::IsPlayerCharacter(rxTarget.m_eCharacterType) || !(rxTarget.m_fHealth > 0.0f))
		return;
	// The flags belong to the NPC class, so the character is looked up again by GUID in that list.
	// If it is not there, no line is played.
	Vand_ServerActor_NPC* pxOwner = Vand_ServerActor_NPC::s_xList.Find(rxActor.GetGuid());
	if (!pxOwner || pxOwner->HasNPCFlag(Vand_ServerActor_NPC::kuPCSightedDialoguePlayed))
		return;
	pxOwner->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_PC_SIGHTED);
	pxOwner->SetNPCFlag(Vand_ServerActor_NPC::kuPCSightedDialoguePlayed, true);
}

// The flag is the character's, not the player's: whichever player comes close sets it, and any player
// seen at the reset range or beyond clears it.
void Quor_Project_Sense_Vision::PlayTaunt(const Vand_ServerEntity_Actor& rxActor,
										  const Vand_ServerEntity_Actor& rxTarget, f32 fDistance) const
{
	const u32 uGuid = rxTarget.GetGuid();
	const Vand_ServerEntity_Player* pxPlayer = uGuid != 999 ? Vand_ServerEntity_Player::s_xList.Find(uGuid) : nullptr;
	Vand_ServerActor_NPC* pxOwner = Vand_ServerActor_NPC::s_xList.Find(rxActor.GetGuid());
	if (!pxPlayer || !pxPlayer->IsActive() || !pxOwner)
		return;
	// With the ranges at 1 and 2, a player at 0.9 is taunted and the flag set. At 1.5 neither
	// branch acts, and at 2.0 the flag is cleared, so coming back to 0.9 brings a new taunt.
	if (fDistance <= s_fDialogueTauntRange)
	{
		if (!pxOwner->HasNPCFlag(Vand_ServerActor_NPC::kuTauntDialoguePlayed))
		{
			rxActor.PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_TAUNT);
			pxOwner->SetNPCFlag(Vand_ServerActor_NPC::kuTauntDialoguePlayed, true);
		}
	}
	else if (fDistance >= s_fDialogueTauntResetRange)
		pxOwner->SetNPCFlag(Vand_ServerActor_NPC::kuTauntDialoguePlayed, false);
}

void Quor_Project_Sense_Vision::AddKnowledge(const Vand_ServerEntity_Actor* pxActor)
{
	if (!pxActor)
		return;
	// When the system has no actor position to give, the offset is measured from the sense's own
	// m_xPosition.
	const Kelvo_Vector_3* pxFrom = m_pxKnowledgeSystem->GetActorPosition();
	const Kelvo_Vector_3 xDirection = pxActor->GetPosition() - (pxFrom ? *pxFrom : m_xPosition);
	bool bNew = false;
	// bNew is dropped on purpose: knowledge given this way starts no dialogue. It does leave a
	// record, so a sighting soon after finds the target known and PlayFirstSight is not called for
	// it.
	Record(*pxActor, xDirection, xDirection.Magnitude(), bNew);
}

Quor_Knowledge* Quor_Project_Sense_Vision::GetClosestThreatKnowledge()
{
	return m_pxKnowledgeSystem->FindClosestToActor(m_xVisionList, Quor_Project_Knowledge_System::AnyKnowledge);
}

Quor_Knowledge* Quor_Project_Sense_Vision::GetClosestNonPlayerThreatKnowledge()
{
	// True marks a record that may be chosen. The 999 test comes first, so a record without a GUID
	// counts as a non-player and is never looked up.
	return m_pxKnowledgeSystem->FindClosestToActor(m_xVisionList, [](const Quor_Knowledge& rxKnowledge) {
		return rxKnowledge.m_uSourceGuid == 999 || !Vand_ServerEntity_Player::s_xList.Find(rxKnowledge.m_uSourceGuid);
	});
}

Quor_Knowledge* Quor_Project_Sense_Vision::GetThreatKnowledgeOnGuid(u32 uGuid)
{
	return Quor_FindKnowledgeOnGuid(m_xVisionList, uGuid);
}

Quor_Knowledge* Quor_Project_Sense_Vision::GetThreatKnowledgeWithID(u32 uKnowledgeID)
{
	return Quor_FindKnowledgeWithID(m_xVisionList, uKnowledgeID);
}

void Quor_Project_Sense_Vision::DestroyKnowledgeByGuid(u32 uGuid)
{
	// Forgetting does not blind the character: a target still in view gets a new record at the
	// next Update, and counts as new there.
	if (Quor_Knowledge* pxKnowledge = Quor_FindKnowledgeOnGuid(m_xVisionList, uGuid))
		Quor_RemoveKnowledge(m_xVisionList, pxKnowledge);
}
