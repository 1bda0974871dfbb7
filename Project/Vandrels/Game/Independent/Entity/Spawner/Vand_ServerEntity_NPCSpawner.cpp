/*
 * Loads, saves and runs a spawner whose slots hold NPC GUIDs, not pointers, so each use looks the
 * actor up again and passes over a slot whose actor is not found. Timed looks in Update and
 * message 5 both go through SpawnNPC, which picks one NPC and hands it to Respawn. New NPCs are
 * made only when Resize fills a new slot array through CloneBase. The array and its count are
 * changed together in ReplaceSlots, and the loops over the slots rely on the two agreeing.
 */
#include "Project/Vandrels/Game/Independent/Entity/Spawner/Vand_ServerEntity_NPCSpawner.h"

#include <initializer_list>
#include <new>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Bunny.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

Kelvo_Hashed_List<Vand_ServerEntity_NPCSpawner> Vand_ServerEntity_NPCSpawner::s_xList(Vand_ServerEntity_NPCSpawner::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateSpawner(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_NPCSpawner::CreateFromChunkBuffer(rxData);
}

// Whether a slot's actor is switched on, and whether it has health left.
bool IsSwitchedOn(const Vand_ServerEntity_Actor& rxActor) { return rxActor.IsActive(); }
bool IsAlive(const Vand_ServerEntity_Actor& rxActor) { return rxActor.m_fHealth > 0.0f; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_NPCSpawner::CLASSIFICATION,
							  CreateSpawner);

Vand_ServerEntity_NPCSpawner::Vand_ServerEntity_NPCSpawner(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
	// Drawn from the default timers here; a spawner read from a chunk draws again once its own
	// timers are known, so loading one takes two numbers from the shared generator.
	DrawDelay();
	s_xList.Add(this);
}

Vand_ServerEntity_NPCSpawner::~Vand_ServerEntity_NPCSpawner()
{
	delete[] m_puSpawnedNPCGuids;
	s_xList.Remove(this);
}

Kelvo_Entity_Server* Vand_ServerEntity_NPCSpawner::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxSpawner = new Vand_ServerEntity_NPCSpawner(rxData.GetGuid());
	pxSpawner->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxSpawner;
}

Vand_ServerEntity_NPCSpawner* Vand_ServerEntity_NPCSpawner::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An entity marked for destruction stays in the list until its destructor runs, so the lookup
	// has to leave it out.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_NPCSpawner& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ServerEntity_NPCSpawner::DrawDelay()
{
	// Divides by 2^31 in f64, which holds the drawn integer exactly, and narrows afterwards. A
	// draw of 1073741824 gives 0.5, so timers of 3 and 5 give a delay of 3 + 2 * 0.5 = 4.
	const f32 fUnit = f32(f64(Kelvo_Random::s_xSharedGenerator.Next()) / 2147483648.0);
	m_fTimeUntilNextSpawn = m_fMinSpawnTimer + (m_fMaxSpawnTimer - m_fMinSpawnTimer) * fUnit;
}

// Takes ownership of puGuids, which must come from new[] and must not be the array already held,
// as that one is freed first. A null array forces the count to 0, so no loop reads through it.
void Vand_ServerEntity_NPCSpawner::ReplaceSlots(u32 uCount, u32* puGuids)
{
	delete[] m_puSpawnedNPCGuids;
	m_puSpawnedNPCGuids = puGuids;
	m_uMaxSpawnedNPCs = puGuids ? uCount : 0;
}

// The reads must keep the order of the writes in WriteToChunkStream; a field added to one needs
// its match in the other.
void Vand_ServerEntity_NPCSpawner::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	Kelvo_Matrix_3x3& m = m_xOrientation;
	for (f32* pf : {&m.e11, &m.e12, &m.e13, &m.e21, &m.e22, &m.e23, &m.e31, &m.e32, &m.e33})
		*pf = rxCursor.ReadF32();
	m_xPosition.x = rxCursor.ReadF32();
	m_xPosition.y = rxCursor.ReadF32();
	m_xPosition.z = rxCursor.ReadF32();
	m_uBaseNPCGuid = rxCursor.ReadU32();
	// The slot GUIDs must all be in the record before the array is made for them.
	const u32 uCount = rxCursor.ReadU32();
	const u8* pucSlots = rxCursor.TakeArray(uCount, sizeof(u32));
	if (!pucSlots || uCount == 0)
		ReplaceSlots(0, nullptr);
	else
	{
		u32* puGuids = new u32[uCount];
		// The words lie big-endian in the buffer, so each is converted on its own instead of the
		// block being copied.
		for (u32 i = 0; i < uCount; ++i)
			puGuids[i] = Kelvo_Endian::Load<u32>(pucSlots + i * sizeof(u32));
		ReplaceSlots(uCount, puGuids);
	}
	m_fMaxSpawnTimer = rxCursor.ReadF32();
	m_fMinSpawnTimer = rxCursor.ReadF32();
	// The constructor's delay came from the default timers, so it is replaced now that the
	// record's timers are in.
	DrawDelay();
	// A version 0 record has no flags word; such a spawner keeps the default, active and timed.
	if (uVersion >= 1)
		m_uSpawnerFlags = rxCursor.ReadU32();
}

void Vand_ServerEntity_NPCSpawner::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The current version is written whatever version was loaded, so the flags word always follows
	// the timers and an old record is brought up to date by saving it.
	rxStream << kuVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	const Kelvo_Matrix_3x3& m = m_xOrientation;
	rxStream << m.e11 << m.e12 << m.e13 << m.e21 << m.e22 << m.e23 << m.e31 << m.e32 << m.e33;
	rxStream << m_xPosition.x << m_xPosition.y << m_xPosition.z << m_uBaseNPCGuid << m_uMaxSpawnedNPCs;
	for (u32 i = 0; i < m_uMaxSpawnedNPCs; ++i)
		rxStream << m_puSpawnedNPCGuids[i];
	rxStream << m_fMaxSpawnTimer << m_fMinSpawnTimer << m_uSpawnerFlags;
}

void Vand_ServerEntity_NPCSpawner::PostLoadInitialise() { m_pxBaseNPC = Vand_ServerActor_NPC::FindEntity(m_uBaseNPCGuid); }

bool Vand_ServerEntity_NPCSpawner::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		m_uSpawnerFlags |= kuIsActive;
		// Larger than any practical delay, so the next timed Update passes its check at once. A
		// spawner that works on messages only returns before that check and still waits for
		// message 5.
		m_fTimeSinceLastSpawn = 1.0e30f;
		return true;
	case MSG_DEACTIVATE:
		m_uSpawnerFlags &= ~kuIsActive;
		return true;
	case MSG_SPAWN:
		// Needs the active flag but neither the delay nor the timed mode, so this also works for a
		// spawner that acts on messages only.
		if (IsActive())
			SpawnNPC();
		return true;
	case MSG_CHANGE_NUM_MAX_SPAWNEES:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_ChangeNumMaxSpawnees>())
			Resize(pxData->m_uNumMaxNPCSpawnees);
		return true;
	case MSG_CHANGE_SPAWN_TIMERS:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_ChangeSpawnTimers>())
		{
			m_fMaxSpawnTimer = pxData->m_fMaxSpawnTimer;
			m_fMinSpawnTimer = pxData->m_fMinSpawnTimer;
			// The elapsed time restarts but the delay already drawn stays. With 4 s drawn and new
			// timers of 8 and 10, the next look still comes after 4 s, and the one after it in 8
			// to 10.
			m_fTimeSinceLastSpawn = 0.0f;
		}
		return true;
	case MSG_PASS_ON_A:
	case MSG_PASS_ON_B:
		for (u32 i = 0; i < m_uMaxSpawnedNPCs; ++i)
		{
			const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(m_puSpawnedNPCGuids[i]);
			// Both tests are needed: an NPC can be dead while still switched on, or switched off
			// with health left.
			if (pxActor && IsSwitchedOn(*pxActor) && IsAlive(*pxActor))
				Kelvo_Network::Forward(pxMsg, pxActor->GetGuid(), NO_GUID, false);
		}
		return true;
	default:
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	}
}

void Vand_ServerEntity_NPCSpawner::Update()
{
	Kelvo_Entity_Server::Update();
	if (OnlyTriggerByMessage() || !IsActive())
		return;
	// Time adds up only while the spawner is active and timed, as the return above skips this
	// step.
	m_fTimeSinceLastSpawn += Kelvo_Timers::s_fGameTime;
	if (m_fTimeSinceLastSpawn < m_fTimeUntilNextSpawn)
		return;
	// Only a switched-off NPC starts a timed spawn; one that is dead but still on does not. The
	// loop stops after one call, so a look brings back at most one NPC however many are off.
	for (u32 i = 0; i < m_uMaxSpawnedNPCs; ++i)
	{
		const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(m_puSpawnedNPCGuids[i]);
		if (pxActor && !IsSwitchedOn(*pxActor))
		{
			SpawnNPC();
			break;
		}
	}
	// Set to zero, not reduced by the delay, so time over the limit is dropped: 4.1 s against a
	// delay of 4 does not carry 0.1 s on.
	m_fTimeSinceLastSpawn = 0.0f;
	DrawDelay();
}

void Vand_ServerEntity_NPCSpawner::Respawn(Vand_ServerActor_NPC& rxNPC)
{
	// Also reached from message 5, so a spawn on demand puts off the next timed look; the delay
	// itself is not drawn again here.
	m_fTimeSinceLastSpawn = 0.0f;
	rxNPC.Respawn(m_xPosition, m_xOrientation);
	SendMessagesForEvent(kiSpawnEvent);
}

// One pass serves both choices: a switched-off NPC is taken at once, while the first dead one is
// only remembered until the loop ends. With slot 0 dead but on and slot 1 off, slot 1 comes back.
void Vand_ServerEntity_NPCSpawner::SpawnNPC()
{
	Vand_ServerActor_NPC* pxDead = nullptr;
	for (u32 i = 0; i < m_uMaxSpawnedNPCs; ++i)
	{
		Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_NPC::FindEntity(m_puSpawnedNPCGuids[i]);
		if (!pxNPC)
			continue;
		if (!IsSwitchedOn(*pxNPC))
		{
			Respawn(*pxNPC);
			return;
		}
		if (!pxDead && !IsAlive(*pxNPC))
			pxDead = pxNPC;
	}
	if (pxDead)
		Respawn(*pxDead);
}

void Vand_ServerEntity_NPCSpawner::Resize(u32 uCount)
{
	// An unchanged count keeps the present NPCs; going on would replace them all with clones.
	if (uCount == m_uMaxSpawnedNPCs)
		return;
	// The new array is had before the old one goes: a count that cannot be had changes nothing.
	u32* puGuids = nullptr;
	if (uCount != 0)
	{
		// Tested before the allocation, so a huge count from a message never reaches new; 1024 is
		// accepted and 1025 refused.
		if (uCount > kuMaxSlots)
			return;
		puGuids = new (std::nothrow) u32[uCount];
		if (!puGuids)
			return;
	}
	// The NPCs of the old slots stay in the world, no longer the spawner's.
	ReplaceSlots(uCount, puGuids);
	// The new array is uninitialised, so each entry must be set. Nothing is carried over: going
	// from 4 slots to 2 gives two new clones. A clone that fails leaves NO_GUID in its slot.
	for (u32 i = 0; i < uCount; ++i)
		m_puSpawnedNPCGuids[i] = CloneBase();
}

u32 Vand_ServerEntity_NPCSpawner::CloneBase()
{
	const u32 uGuid = Kelvo_Entity_System::GetCreatedByGameGuid();
	// The base's GUID being found among the bunnies decides the class of the clone; any other base
	// gives a plain NPC.
	Vand_ServerActor_NPC* pxNPC = Vand_ServerActor_Bunny::FindEntity(m_uBaseNPCGuid)
									  ? new (std::nothrow) Vand_ServerActor_Bunny(uGuid)
									  : new (std::nothrow) Vand_ServerActor_NPC(uGuid, -1);
	if (!pxNPC)
		return NO_GUID;
	const Vand_ServerEntity_Actor* pxBase = Vand_ServerEntity_Actor::FindEntity(m_uBaseNPCGuid);
	if (!pxBase)
	{
		// The NPC was made before the base was looked up, so it is marked for destruction here and
		// its GUID is not handed out.
		pxNPC->SetAsDestroyed();
		return NO_GUID;
	}
	pxNPC->m_uActorBlueprintHashID = pxBase->m_uActorBlueprintHashID;
	Kelvo_Blueprint* pxBlueprint = nullptr;
	// A blueprint that is not found is no failure: the clone skips this step and still takes the
	// base's settings below.
	if (Kelvo_Blueprint_System::GetBlueprint(Vand_ServerEntity_Actor::kuBlueprintType, pxBase->m_uActorBlueprintHashID,
											 pxBlueprint) &&
		pxBlueprint)
		pxNPC->InitialiseFromBlueprint(*pxBlueprint);
	// Copied after the blueprint step, so the base's present state has the last word. A
	// switched-off base gives switched-off clones, which the timed looks then bring in one at a
	// time.
	pxNPC->SetActive(pxBase->IsActive(), true);
	pxNPC->SetIsMobable((pxBase->m_uChunkedActorFlags & Vand_ServerEntity_Actor::kuIsMobable) != 0);
	pxNPC->m_uSkinID = pxBase->m_uSkinID;
	pxNPC->m_uAnimID = 0;
	// Keeps the skin flag in step with the skin ID, setting it for a non-zero ID and clearing it
	// for 0, whatever the blueprint left there.
	pxNPC->SetPhysicalObjectFlags(pxNPC->m_uSkinID != 0 ? pxNPC->m_uPhysicalObjectFlags | Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin
														 : pxNPC->m_uPhysicalObjectFlags & ~Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin);
	pxNPC->ResetCollisionObject();
	// Either actor may lack a brain, so the start node and guard zone are copied only when both
	// have one.
	if (pxNPC->m_pxBrain && pxBase->m_pxBrain)
	{
		pxNPC->m_pxBrain->m_uStartGamesceneNode = pxBase->m_pxBrain->m_uStartGamesceneNode;
		pxNPC->m_pxBrain->m_uCurrentGuardZone = pxBase->m_pxBrain->m_uCurrentGuardZone;
	}
	return uGuid;
}
