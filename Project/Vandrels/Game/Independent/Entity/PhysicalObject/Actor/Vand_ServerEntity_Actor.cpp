/*
 * Builds the server side of an actor from its level record and blueprint, saves it, and passes its
 * state to the brain and the client twin. Loading runs in a fixed order: the factory makes the
 * body, the record fills the saved fields, the blueprint named by the record is laid over them,
 * and activation comes last. The brain is optional, so the code that uses it tests for it first.
 * Requests gathered in the actor and brain flags leave with the next client update and are cleared
 * as it is sent.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

#include <cfloat>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Actor.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorBody.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Kelvo_Hashed_List<Vand_ServerEntity_Actor> Vand_ServerEntity_Actor::s_xList(Vand_ServerEntity_Actor::kuHashSize);
f32 Vand_ServerEntity_Actor::s_fDialogueEnemyDefeatedRange = 5.0f;
f32 Vand_ServerEntity_Actor::s_fBerserkDamageMultiplier = 2.0f;
f32 Vand_ServerEntity_Actor::dbg_fVand_RechargeWait = 10.0f;
f32 Vand_ServerEntity_Actor::dbg_fVand_RechargeTime = 5.0f;

namespace
{
Kelvo_Entity_Server* CreateActor(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_Actor::CreateFromChunkBuffer(rxData); }

// The extents index of each bounding-box type; a type beyond the table takes index 0.

constexpr f32 kfTovikInvMass = 0.3f;

bool GetFloat(const Kelvo_Blueprint& rxBlueprint, u32 uHash, f32& rfOut) { return rxBlueprint.GetFloatParameter(uHash, rfOut); }

// Reads a number leniently: a float is cut towards zero (2.9 gives 2) and a bool gives 1 or 0. On
// false riOut is untouched, so callers keep their present value.
bool GetInt(const Kelvo_Blueprint& rxBlueprint, u32 uHash, s32& riOut)
{
	Kelvo_Value xValue;
	if (!rxBlueprint.GetParameterValue(uHash, xValue))
		return false;
	if (xValue.m_eValueType == VT_INT)
		riOut = xValue.m_xValue.m_iValue;
	else if (xValue.m_eValueType == VT_FLOAT)
		riOut = s32(xValue.m_xValue.m_fValue);
	else if (xValue.m_eValueType == VT_BOOL)
		riOut = xValue.m_xValue.m_bValue ? 1 : 0;
	else
		return false;
	return true;
}

// An int is taken bit for bit as the hash, so -1 becomes 0xFFFFFFFF; floats and bools are refused.
// On false ruOut is untouched.
bool GetHash(const Kelvo_Blueprint& rxBlueprint, u32 uHash, u32& ruOut)
{
	Kelvo_Value xValue;
	if (!rxBlueprint.GetParameterValue(uHash, xValue))
		return false;
	if (xValue.m_eValueType == VT_HASH || xValue.m_eValueType == VT_STRING)
		ruOut = xValue.GetHashIDValue();
	else if (xValue.m_eValueType == VT_INT)
		ruOut = u32(xValue.m_xValue.m_iValue);
	else
		return false;
	return true;
}
} // namespace

bool Vand_ServerEntity_Actor::GetBlueprintHash(const Kelvo_Blueprint& rxBlueprint, u32 uHash, u32& ruOut)
{
	return GetHash(rxBlueprint, uHash, ruOut);
}

KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Actor::CLASSIFICATION,
							  CreateActor);

Vand_ServerEntity_Actor::Vand_ServerEntity_Actor(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid)
{
	Classification = CLASSIFICATION;
	m_uFlags |= kuIsDestructible;
	// The actor enters both its own list and the engine's actor list; the destructor must take it
	// out of both, or a lookup would reach freed memory.
	s_xList.Add(this);
	Kelvo_ServerEntity_Actor::s_xList.Add(this);
}

Vand_ServerEntity_Actor::~Vand_ServerEntity_Actor()
{
	// The brain is shut down first, while the actor is still listed and its other members are
	// intact.
	if (m_pxBrain)
	{
		m_pxBrain->Shutdown();
		delete m_pxBrain;
		m_pxBrain = nullptr;
	}
	delete m_pxStoredMeleeData;
	m_pxStoredMeleeData = nullptr;
	s_xList.Remove(this);
	Kelvo_ServerEntity_Actor::s_xList.Remove(this);
}

// A plain actor placed in a level stands on its own feet: its actor body is made before the record is
// read, since the record places the body (an actor without one has no place of its own). The record's
// extents index and then the blueprint's bounding-box type give the body its collision box.
Kelvo_Entity_Server* Vand_ServerEntity_Actor::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxActor = new Vand_ServerEntity_Actor(rxData.GetGuid());
	pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	pxActor->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxActor;
}

Vand_ServerEntity_Actor* Vand_ServerEntity_Actor::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An actor already marked for destruction is still in the list but is not found.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Actor& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ServerEntity_Actor::AddConsoleCommands()
{
	const auto Add = [](const char16_t* wszName, f32* pfValue) {
		// FLT_MIN is the smallest positive normal float, not the most negative one, so the bounds
		// given here span positive values only.
		Kelvo_CommandConsole::AddVar(wszName, pfValue, FLT_MIN, FLT_MAX, Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	};
	Add(u"Dialogue.EnemyDefeatedRange", &s_fDialogueEnemyDefeatedRange);
	Add(u"Player.BerserkDamageMultiplier", &s_fBerserkDamageMultiplier);
	Add(u"Player.HealthRechargeDelay", &dbg_fVand_RechargeWait);
	Add(u"Player.HealthRechargeTime", &dbg_fVand_RechargeTime);
}

// Read into locals and applied whole: a record cut short changes nothing more, and the factory
// refuses the entity.
void Vand_ServerEntity_Actor::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	if (rxCursor.Failed())
		return;
	// Only these versions carry the actor's own part; with any other the fields keep the values
	// they had. The upper bound is written out here, so raising kuChunkVersion alone would make
	// the reader pass over newly saved actor data.
	if (uVersion >= 5 && uVersion <= 7)
	{
		if (m_pxBrain)
		{
			Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
			m_pxBrain->ReadFromChunkStream(xStream);
			if (xStream.HasReadFailed())
				return;
		}
		const u32 uBlueprint = rxCursor.ReadU32();
		const u32 uChunkedFlags = rxCursor.ReadU32();
		const u32 uBehaviourManager = rxCursor.ReadU32();
		// A version 5 record leaves the timer as it is, which is 0 in a new actor.
		const f32 fStun = uVersion >= 6 ? rxCursor.ReadF32() : m_fStunTimer;
		if (rxCursor.Failed())
			return;
		m_uActorBlueprintHashID = uBlueprint;
		m_uChunkedActorFlags = uChunkedFlags;
		m_uBehaviourManager = uBehaviourManager;
		m_fStunTimer = fStun;
	}
	Kelvo_Blueprint* pxBlueprint = nullptr;
	// Hash 0 means no blueprint. The blueprint comes after the record, so its parameters win: a
	// record saved with kuCanDie clear still yields an actor that can die if the blueprint's value
	// is 1.
	if (m_uActorBlueprintHashID != 0 &&
		Kelvo_Blueprint_System::GetBlueprint(kuBlueprintType, m_uActorBlueprintHashID, pxBlueprint) && pxBlueprint)
	{
		// The blueprint's brain part empties the behaviour stack, as an actor made from its blueprint
		// needs; the stack the record restored (a saved game's: a character part-way along its
		// gamescene, say) is set aside meanwhile and kept.
		Quor_Behaviour* pxRestored = m_pxBrain ? m_pxBrain->m_pxFirstBehaviour : nullptr;
		if (pxRestored)
			m_pxBrain->m_pxFirstBehaviour = nullptr;
		InitialiseFromBlueprint(*pxBlueprint);
		if (pxRestored)
			m_pxBrain->m_pxFirstBehaviour = pxRestored;
	}
	// Still negative when no blueprint skin gave an index; the skin the actor already holds is
	// then tried.
	if (m_iCurrentDialogueNameIndex < 0)
		m_iCurrentDialogueNameIndex = Vand_Dialogue_Manager::GetMappingIndexForChar(m_uSkinID);
	// The flag keeps its value; the call is made for its effects, so that the brain and the
	// visibility match the state just loaded.
	SetActive(IsActive(), false);
}

void Vand_ServerEntity_Actor::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order of writing must mirror InitialiseFromChunkBuffer field for field, since the values
	// carry no tags. A new field needs a new version and a matching test in the reader.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	if (m_pxBrain)
		m_pxBrain->WriteToChunkStream(rxStream);
	rxStream << m_uActorBlueprintHashID << m_uChunkedActorFlags << m_uBehaviourManager << m_fStunTimer;
}

// An allegiance outside the five sides would index past the reactions: it is refused with a line in
// the load log.
void Vand_ServerEntity_Actor::ApplyAllegianceParam(const Kelvo_Blueprint& rxBlueprint, u32 uHash, u32& ruOut) const
{
	// Both a missing and a refused value leave ruOut alone, so a blueprint asking for side 5
	// leaves the actor on its former side.
	s32 iValue;
	if (!GetInt(rxBlueprint, uHash, iValue))
		return;
	if (iValue < 0 || iValue >= s32(NUM_VAND_ALLEGIANCES))
	{
		Kelvo_LoadRefusal::Log("Actor blueprint 0x%08X: parameter 0x%08X refused: allegiance %d is not 0 to 4\n",
							   rxBlueprint.m_uHashID, uHash, iValue);
		return;
	}
	ruOut = u32(iValue);
}

void Vand_ServerEntity_Actor::InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint)
{
	f32 fValue;
	s32 iValue;
	u32 uValue;
	// Every parameter is optional: one that is absent or of an unusable type leaves its member as
	// it was. Initial, current and HUD health are set together, so the actor starts at full
	// health.
	if (GetFloat(rxBlueprint, kuParamHealth, fValue))
	{
		m_fInitialHealth = fValue;
		SetHealth(fValue);
		SetHUDHealth(fValue);
	}
	ApplyAllegianceParam(rxBlueprint, kuParamAllegiance, m_eAllegiance);
	// The entries must stand in the order of the allegiance values, because the same index picks
	// the parameter and the reaction it fills.
	static constexpr u32 kauReactionParams[NUM_VAND_ALLEGIANCES] = {kuParamReactionPlayer, kuParamReactionFriendly,
																	 kuParamReactionCivilian, kuParamReactionEnemy1,
																	 kuParamReactionEnemy2};
	for (u32 i = 0; i < NUM_VAND_ALLEGIANCES; ++i)
		if (GetInt(rxBlueprint, kauReactionParams[i], iValue))
			m_aeAllegianceReaction[i] = u32(iValue);
	if (GetInt(rxBlueprint, kuParamBehaviourManager, iValue))
		m_uBehaviourManager = u32(iValue);
	if (GetInt(rxBlueprint, kuParamCharacterType, iValue))
		m_eCharacterType = VAND_CHARACTER_TYPE(iValue);
	if (GetInt(rxBlueprint, kuParamCanDie, iValue))
		SetChunkedFlag(kuCanDie, iValue != 0);
	if (GetInt(rxBlueprint, kuParamBBType, iValue))
		SetBBType(u32(iValue));
	if (GetHash(rxBlueprint, kuParamAnimTable, uValue))
		m_uAnimTableHashID = uValue;
	if (GetHash(rxBlueprint, kuParamSkin, uValue))
	{
		m_uSkinID = uValue;
		m_uAnimID = 0;
		// A skin of 0 is a valid setting and means no skin, so it clears the flag instead of being
		// skipped.
		SetPhysicalObjectFlags(uValue != 0 ? m_uPhysicalObjectFlags | kuFlagHasSkin : m_uPhysicalObjectFlags & ~kuFlagHasSkin);
		ResetCollisionObject();
		m_iCurrentDialogueNameIndex = Vand_Dialogue_Manager::GetMappingIndexForChar(uValue);
	}
	if (GetFloat(rxBlueprint, kuParamGuardZoneDistance, fValue))
		m_fAllowedDistanceFromGuardZone = fValue;
	// The brain is set up last, when the actor's own fields already hold the blueprint's values.
	if (m_pxBrain)
		m_pxBrain->InitialiseFromBlueprint(rxBlueprint);
}

// Tovik's actor body is the heavier one.
void Vand_ServerEntity_Actor::SetPhysicsObjectType(int iType, bool bPreserveVelocity)
{
	if (!Vand_ActorBody::ChangeType(m_pxDynamicObject, iType, bPreserveVelocity, GetGuid()))
		return;
	// An inverse mass of 0.3 is a mass of about 3.33. The character type has to be set before this
	// call for it to count.
	if (iType == KELVO_PHYSICS_OBJECT_ACTOR && m_eCharacterType == VAND_CHARACTER_TYPE_TOVIK)
		m_pxDynamicObject->SetInvMass(kfTovikInvMass);
}

void Vand_ServerEntity_Actor::SetBBType(u32 eType)
{
	// The type is remembered even without a body, but the box is applied only to a body that
	// already exists.
	m_eBoundingBoxType = eType;
	if (m_pxDynamicObject)
		SetCollisionObject(Vand_GetBBTypeExtentsIndex(eType));
}

void Vand_ServerEntity_Actor::SetCollisionObject(int iExtentsIndex)
{
	if (!m_pxDynamicObject)
		return;
	// If the index has no shape, the body keeps the one it has; the index is recorded either way.
	if (const Kelvo_Collision_Object* pxShape = Kelvo_Dynamic_Extents::GetCollisionObject(iExtentsIndex, 0, NO_GUID))
		m_pxDynamicObject->SetCollisionObject(pxShape);
	SetBBIndex(iExtentsIndex);
}

void Vand_ServerEntity_Actor::SetPhysicsObjectAxisConstraint(int iConstraint)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetAxisConstraint(Kelvo_Physics_Object::AXIS_CONSTRAINT_ID(iConstraint));
}

void Vand_ServerEntity_Actor::HandToBrain(u16 usMsgID) const
{
	if (!m_pxBrain)
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, 0, nullptr);
	if (!pxMsg)
		return;
	// The message is handed over directly and never sent, so it is destroyed here once the brain
	// has handled it.
	m_pxBrain->DoHandleMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
}

void Vand_ServerEntity_Actor::SetActive(bool bActive, bool bSendMessages)
{
	// The flag changes first, so whatever the steps below call already sees the new state. The
	// brain hears of activation before the actor is shown, and of deactivation after it is hidden.
	SetChunkedFlag(kuIsActive, bActive);
	if (bActive)
	{
		HandToBrain(MSG_ACTIVATE);
		// This request waits in the brain's flags until the next client update carries it to the
		// twin.
		if (m_pxBrain)
			m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimActivated);
	}
	ShowAndUpdate(bActive, bSendMessages);
	if (!bActive)
		HandToBrain(MSG_DEACTIVATE);
}

void Vand_ServerEntity_Actor::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_Message_Actor_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	// The payload must be filled before SendClientUpdate, which clears the request flags; the
	// other way round, the requests would be lost.
	pxMsg->GetPayloadToFill<Vand_Message_Actor_ClientUpdate>()->FillIn_Actor(this);
	SendClientUpdate(pxMsg);
}

void Vand_ServerEntity_Actor::SendClientUpdate(Kelvo_Message* pxMsg)
{
	// The twin acts on each request it is sent: a request left set would be sent again with every
	// later update. Only characters with a brain are cleared here (a player's punch comes from its
	// commands).
	if (m_pxBrain)
	{
		m_pxBrain->m_uCodeAnimFlags = 0;
		SetActorFlag(kuPunchRequested, false);
	}
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
	SetActorFlag(kuClientUpdateMsgSent, true);
}

void Vand_ServerEntity_Actor::PostLoadInitialise()
{
	if (!m_pxBrain)
		return;
	// A mob member gets the mob's set-up in place of the ordinary one, never both.
	if (IsInMob())
		m_pxBrain->InitialiseMobMember(NO_GUID);
	else
		m_pxBrain->PostLoadInitialise();
}

void Vand_ServerEntity_Actor::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
										 bool bInformClients)
{
	// The move comes first, so that the behaviours start afresh from the new place.
	Kelvo_ServerEntity_PhysicalObject::TeleportTo(xPosition, xOrientation, bInformClients);
	if (m_pxBrain)
		m_pxBrain->ResetBehaviourState();
}

f32 Vand_ServerEntity_Actor::GetMeleeDamage() const { return Vand_Damage_System::s_fPunchDamage; }

const Vand_Movement_System* Vand_ServerEntity_Actor::GetMovementSystem() const
{
	// The twin shares this actor's GUID and is looked up on each call, so callers must allow for
	// null.
	const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(GetGuid());
	return pxTwin ? pxTwin->GetMovementSystem() : nullptr;
}

bool Vand_ServerEntity_Actor::IsHostileTowards(u32 eAllegiance) const
{
	// The range test comes first and guards the array: an allegiance of 5 gives false without
	// reading past the five reactions.
	return eAllegiance < NUM_VAND_ALLEGIANCES && m_aeAllegianceReaction[eAllegiance] == VAND_ALLEGIANCE_REACTION_HOSTILE;
}
