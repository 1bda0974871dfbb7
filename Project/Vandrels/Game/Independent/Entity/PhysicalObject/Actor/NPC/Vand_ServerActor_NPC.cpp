/*
 * Builds server NPCs from level records and blueprints, files them in the static registries and
 * answers the messages and mob orders sent to them. Construction files an NPC as a non-companion;
 * the blueprint step may move it to the companions, and loading or recruiting may add it to the
 * mob. The destructor undoes all of this, so the lookups by GUID and meta GUID can work on the raw
 * pointers the lists hold. Orders and recalls end in the brain, whose top behaviour tells what the
 * character is doing.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

#include <algorithm>
#include <cfloat>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xList(32);
Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xMob(4);
Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xBuddies(2);
Kelvo_Hashed_List<Vand_ServerActor_NPC> Vand_ServerActor_NPC::s_xNotBuddies(32);

f32 Vand_ServerActor_NPC::m_fDialogueReactToTovikballJorvmanRange = 5.0f;
f32 Vand_ServerActor_NPC::s_fHynosisTimer = 10.0f;
// Copied into m_fSecondsSpentInKnockdown when an NPC is constructed, so a new console value does
// not alter the copy in an NPC that already exists.
f32 Vand_ServerActor_NPC::s_fSecondsSpentInKnockdown = 10.0f;
bool Vand_ServerActor_NPC::s_bMobMemberKnockedDownOnce = false;

namespace
{
Kelvo_Entity_Server* CreateNPC(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_NPC::CreateFromChunkBuffer(rxData); }

// The polygon flag the character's body would otherwise pass over: it walks on such floors.
constexpr u16 kusPolyFlagActorFloor = 0x4000;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_NPC::CLASSIFICATION, CreateNPC);

Kelvo_Entity_Server* Vand_ServerActor_NPC::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	return CreateFromChunkBuffer(rxData.GetGuid(), rxData.Cursor());
}

Vand_ServerActor_NPC* Vand_ServerActor_NPC::CreateFromChunkBuffer(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
{
	auto* pxNPC = new Vand_ServerActor_NPC(uGuid, -1);
	// The NPC is returned even if this read fails. The failure is left on the cursor, and the
	// caller has to look there before using the object.
	pxNPC->InitialiseFromChunkBuffer(rxCursor);
	return pxNPC;
}

Vand_ServerActor_NPC::Vand_ServerActor_NPC(u32 uGuid, int iBBIndex)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(iBBIndex), Vand_ServerEntity_Actor(uGuid)
{
	Classification = CLASSIFICATION;
	m_uAnimTableHashID = kuAnimTable;
	SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	SetCollisionObject(0);
	SetPhysicsObjectAxisConstraint(2);
	if (m_pxDynamicObject)
	{
		// Clears one bit and keeps the others: a mask of 0x4003 becomes 0x0003. The cast is needed
		// because the operands are promoted to int.
		m_pxDynamicObject->SetFlagsOfPolysToIgnore(u16(m_pxDynamicObject->GetFlagsOfPolysToIgnore() & ~kusPolyFlagActorFloor));
		m_pxDynamicObject->SetActorDontPushActors(true);
	}
	// The brain has to exist before InitialiseFromBlueprint runs, since the attack flags set there
	// are skipped when there is none.
	m_pxBrain = new Quor_Project_Brain(this);
	m_pxBrain->Initialise();
	s_xList.Add(this);
	// A provisional filing: whether this is a companion depends on the character type and
	// behaviour manager, which InitialiseFromBlueprint tests later.
	s_xNotBuddies.Add(this);
}

// Every list by pointer, however often it was filed (tests and tools file companions by hand).
Vand_ServerActor_NPC::~Vand_ServerActor_NPC()
{
	// Remove is repeated until it reports nothing left, because a single leftover entry would
	// dangle once the object is freed and a later search would follow it.
	for (Kelvo_Hashed_List<Vand_ServerActor_NPC>* pxList : {&s_xList, &s_xMob, &s_xBuddies, &s_xNotBuddies})
		while (pxList->Remove(this))
		{
		}
}

bool Vand_ServerActor_NPC::IsInList(const Kelvo_Hashed_List<Vand_ServerActor_NPC>& rxList) const
{
	// The address is compared as well as the GUID, so a different NPC filed under the same GUID
	// does not count as this one.
	return rxList.Find(GetGuid(), [this](const Vand_ServerActor_NPC& rx) { return &rx == this; }) != nullptr;
}

bool Vand_ServerActor_NPC::IsBuddy() const
{
	// Worked out from the two deciding fields and not from s_xBuddies, so changing either field
	// changes this answer at once without moving the NPC between lists.
	return Vand_ClientEntity_Actor::IsPlayerCharacter(m_eCharacterType) && m_uBehaviourManager == kuBuddyBehaviourManager;
}

void Vand_ServerActor_NPC::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	if (rxCursor.Failed())
		return;
	// A newer record has a layout this code does not know: reading it would take its words for others.
	if (iVersion > kiChunkVersion)
	{
		rxCursor.Fail();
		return;
	}
	Vand_ServerEntity_Actor::InitialiseFromChunkBuffer(rxCursor);
	if (rxCursor.Failed())
		return;
	if (iVersion > 0)
	{
		// Read into a local first, so that a record cut short here leaves the member as it was. A
		// version 0 record has no such word and skips the read.
		const u32 uPain = rxCursor.ReadU32();
		if (rxCursor.Failed())
			return;
		m_uSoundEventPainHashID = uPain;
	}
	// Taken after the actor's record, which places the body; any earlier and the start place would
	// be the one from before loading.
	m_xStartPosition = GetPosition();
	m_xStartOrientation.FromMatrix(GetOrientation());
}

void Vand_ServerActor_NPC::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order and widths written here must match what InitialiseFromChunkBuffer reads. A new
	// field needs a higher kiChunkVersion and a version test in the reader, or records already
	// saved would run short.
	rxStream << kiChunkVersion;
	Vand_ServerEntity_Actor::WriteToChunkStream(rxStream);
	rxStream << m_uSoundEventPainHashID;
}

void Vand_ServerActor_NPC::InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint)
{
	Vand_ServerEntity_Actor::InitialiseFromBlueprint(rxBlueprint);
	// Indexed by weapon slot, so the order must follow the WEAPON_ enum and kauWeaponParams: index
	// 2 is WEAPON_RANGED and sets kuHasRangedAttack. Flags are only ever set in this loop; a slot
	// without a weapon blueprint leaves its flag alone.
	static constexpr u32 kauBrainFlags[kuNumWeapons] = {Quor_Project_Brain::kuHasDashAttack, Quor_Project_Brain::kuHasMeleeAttack,
														 Quor_Project_Brain::kuHasRangedAttack, Quor_Project_Brain::kuHasStompAttack,
														 Quor_Project_Brain::kuHasBerserkAttack};
	for (u32 i = 0; i < kuNumWeapons; ++i)
		if (LoadWeaponData(kauWeaponParams[i], i, rxBlueprint) && m_pxBrain)
			m_pxBrain->SetBrainFlag(kauBrainFlags[i], true);
	GetBlueprintHash(rxBlueprint, kuParamWeapon, m_uWeapon);
	GetBlueprintHash(rxBlueprint, kuParamRangedWeapon, m_uRangedWeapon);
	GetBlueprintHash(rxBlueprint, kuParamTool, m_uTool);
	GetBlueprintHash(rxBlueprint, kuParamPowerDropType, m_uPowerDropType);
	GetBlueprintHash(rxBlueprint, kuParamMinPowerDrops, m_uMinNumberOfPowerDrops);
	GetBlueprintHash(rxBlueprint, kuParamMaxPowerDrops, m_uMaxNumberOfPowerDrops);

	if (!Vand_ClientEntity_Actor::IsPlayerCharacter(m_eCharacterType))
		return;
	if (m_eCharacterType == VAND_CHARACTER_TYPE_TOVIK && m_pxDynamicObject)
		m_pxDynamicObject->SetInvMass(kfTovikInverseMass);
	// The list test makes a second pass over a blueprint harmless. Removing before adding keeps a
	// companion out of s_xNotBuddies, so the two lists do not overlap.
	if (m_uBehaviourManager == kuBuddyBehaviourManager && !IsInList(s_xBuddies))
	{
		s_xNotBuddies.Remove(this);
		s_xBuddies.Add(this);
	}
}

bool Vand_ServerActor_NPC::LoadWeaponData(u32 uParameterHash, u32 uSlot, const Kelvo_Blueprint& rxBlueprint)
{
	u32 uWeapon = 0;
	Kelvo_Blueprint* pxWeapon = nullptr;
	// The tests run left to right and depend on it: the slot bound protects the array index below,
	// and the blueprint lookup needs the hash that the parameter read puts in uWeapon.
	if (uSlot >= kuNumWeapons || !GetBlueprintHash(rxBlueprint, uParameterHash, uWeapon) ||
		!Kelvo_Blueprint_System::GetBlueprint(kuWeaponBlueprintType, uWeapon, pxWeapon) || !pxWeapon)
		return false;
	Vand_Weapon_Data& rxData = m_axWeaponData[uSlot];
	pxWeapon->GetFloatParameter(kuParamDamageDone, rxData.m_fDamageDone);
	pxWeapon->GetFloatParameter(kuParamFireDelay, rxData.m_fFireDelay);
	pxWeapon->GetFloatParameter(kuParamMaxDistance, rxData.m_fMaxDistance);
	pxWeapon->GetFloatParameter(kuParamMinDistance, rxData.m_fMinDistance);
	return true;
}

void Vand_ServerActor_NPC::PostLoadInitialise()
{
	Vand_ServerEntity_Actor::PostLoadInitialise();
	// A member placed in the mob by the level is filed here without JoinMob, so it triggers no
	// recruiting event or joining line, and kuMobHasBeenRecruited is left as it is.
	if (!IsInMob())
		return;
	if (!IsInList(s_xMob))
		s_xMob.Add(this);
	// The cast gives null both when no player has the leader's meta GUID and when that player is
	// not a Halda; the member is then in s_xMob alone. Inserting at the front puts the latest
	// first: members 5, 6 and 7 loaded in that order give 7, 6, 5. The search keeps a GUID from
	// appearing twice.
	if (auto* pxHalda = dynamic_cast<Vand_ServerEntity_Halda*>(Vand_ServerEntity_Player::FindPlayerForMetaGUID(kuMobLeaderMetaGuid)))
		if (std::find(pxHalda->m_xMobList.begin(), pxHalda->m_xMobList.end(), GetGuid()) == pxHalda->m_xMobList.end())
			pxHalda->m_xMobList.insert(pxHalda->m_xMobList.begin(), GetGuid());
}

bool Vand_ServerActor_NPC::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_MOB_JOIN:
		// The sender is handed to the brain as the one recruiting, before the NPC is marked and
		// filed as a mob member.
		if (m_pxBrain)
			m_pxBrain->InitialiseMobMember(pxMsg->From);
		JoinMob();
		return true;
	case MSG_ANIM_FLAG_TRIGGERED:
		// An animation message without a payload or without the hit bit is not consumed; it falls
		// through to the actor's handling below.
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_AnimFlag_Triggered>();
			pxData && (u32(pxData->m_uAnimFlagSet) & kuAnimFlagAttackHit))
		{
			AttackHit();
			return true;
		}
		break;
	case MSG_SET_PHYSICS_OBJECT_TYPE:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_SetPhysicsObjecttype>())
		{
			const u32 uType = pxData->uPhysicsObjectType;
			SetPhysicsObjectType(int(uType), false);
			// Becoming an actor body again switches character avoidance and animation-driven
			// movement back on. Changing to another body type leaves both settings untouched.
			if (uType == KELVO_PHYSICS_OBJECT_ACTOR && m_pxBrain)
			{
				if (m_pxBrain->m_pxTacticalSystem)
					m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(true);
				m_pxBrain->SetBrainFlag(Quor_Project_Brain::kuUseAnimMovement, true);
			}
		}
		// Consumed even when the payload is missing, so the actor's handler does not see this
		// message.
		return true;
	default:
		break;
	}
	return Vand_ServerEntity_Actor::HandleMessage(pxMsg);
}

void Vand_ServerActor_NPC::JoinMob()
{
	SetIsInMob(true);
	if (!IsInList(s_xMob))
		s_xMob.Add(this);
	Quor_Project_Route_Manager::UpdateMobCentre();
	// The flag is raised before the event goes out, so a join caused by the event itself would not
	// send it again. The joining line below is outside this test and is requested on every join.
	if (!HasNPCFlag(kuMobHasBeenRecruited))
	{
		SetNPCFlag(kuMobHasBeenRecruited, true);
		SendMessagesForEvent(kiEventFirstRecruited);
	}
	PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_JOIN);
}

bool Vand_ServerActor_NPC::HandleMobOrder(u32 uTargetGuid)
{
	// Written as a negated comparison so that a NaN health is refused too, which a plain test for
	// 0 or less would let through.
	if (!(m_fHealth > 0.0f) || IsReadyToBeDestroyed() || !IsInMob())
		return false;
	return m_pxBrain && m_pxBrain->HandleMobOrder(uTargetGuid);
}

bool Vand_ServerActor_NPC::IsCarringOutMobOrder() const
{
	return m_pxBrain && m_pxBrain->m_pxFirstBehaviour && m_pxBrain->m_pxFirstBehaviour->GetType() == Quor_Project_Brain::TYPE_MOB_ACTION;
}

void Vand_ServerActor_NPC::RecallToMob()
{
	if (!IsInMob() || !m_pxBrain || !m_pxBrain->m_pxFirstBehaviour)
		return;
	// This only marks the behaviour as finished. It stays on top until the brain drops it, so
	// IsCarringOutMobOrder can still be true straight after a recall.
	if (m_pxBrain->m_pxFirstBehaviour->GetType() != Quor_Project_Brain::TYPE_MOB_FOLLOW)
		m_pxBrain->m_pxFirstBehaviour->SetFinished(true);
}

bool Vand_ServerActor_NPC::CanSwitch() const
{
	const Vand_Movement_System* pxMoves = GetMovementSystem();
	const Vand_Move* pxMove = pxMoves ? pxMoves->GetCurrentMove() : nullptr;
	// With no movement system or no current move there is nothing to interrupt, so switching is
	// allowed.
	if (!pxMove)
		return true;
	// The hashes are computed once, on the first call. Moves are matched by name hash, so renaming
	// one without changing it here would silently make it switchable.
	static const u32 s_auBusyMoves[] = {
		Kelvo_GetHashID("Vand_NPC_Move_LadderExit"),	 Vand_Msg_Move_Start::kuNPCLadderEnterID,
		Kelvo_GetHashID("Vand_NPC_Move_LadderClimbUp"), Kelvo_GetHashID("Vand_NPC_Move_LadderClimbDown"),
		Vand_Msg_Move_Start::kuNPCJumpID,				 Kelvo_GetHashID("Vand_Move_KnockdownDazed"),
		Kelvo_GetHashID("Vand_Move_KnockdownGetUp"),	 Kelvo_GetHashID("Vand_Move_DeathVolume")};
	return std::find(std::begin(s_auBusyMoves), std::end(s_auBusyMoves), pxMove->m_uHash) == std::end(s_auBusyMoves);
}

Vand_ServerActor_NPC* Vand_ServerActor_NPC::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An NPC stays in s_xList until its destructor runs, so those already marked for destruction
	// have to be filtered out here.
	return s_xList.Find(uGuid, [](const Vand_ServerActor_NPC& rx) { return !rx.IsReadyToBeDestroyed(); });
}

Vand_ServerActor_NPC* Vand_ServerActor_NPC::FindBuddyForMetaGUID(u32 uMetaGuid)
{
	// This range check also keeps the unsigned subtraction below from wrapping. GUID 2012, for
	// example, gives an offset of 2 from Tovik, which is character type 3.
	if (uMetaGuid < 2010 || uMetaGuid > 2013)
		return nullptr;
	const VAND_CHARACTER_TYPE eType = VAND_CHARACTER_TYPE(VAND_CHARACTER_TYPE_TOVIK + (uMetaGuid - 2010));
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(s_xBuddies); !xIt.Done(); xIt.Next())
	{
		if (xIt.GetCurrent()->m_eCharacterType == eType)
			return xIt.GetCurrent();
	}
	return nullptr;
}

void Vand_ServerActor_NPC::AddConsoleCommands()
{
	// The console is given the variables' addresses, which works because they are static and
	// outlive any NPC. FLT_MIN is the smallest positive normal float, not a negative limit, so the
	// stated range excludes zero. After a reset the variables have to be added again.
	Kelvo_CommandConsole::AddVar(u"Dialogue.ReactToTovikballOrJorvmanRange", &m_fDialogueReactToTovikballJorvmanRange, FLT_MIN,
								 FLT_MAX, Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	Kelvo_CommandConsole::AddVar(u"Halda.Mob.SecondsSpentInKnockdown", &s_fSecondsSpentInKnockdown, FLT_MIN, FLT_MAX,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	Kelvo_CommandConsole::AddVar(u"Wenn.MaxHypnosisDuration", &s_fHynosisTimer, FLT_MIN, FLT_MAX,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
}
