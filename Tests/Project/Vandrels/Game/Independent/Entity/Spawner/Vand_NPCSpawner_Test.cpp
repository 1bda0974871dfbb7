// The NPC spawner over the real loader and the game's factory row: its records and refusals, the
// timed check, spawning on demand, the timers and the re-sizing messages, and the two messages it
// passes on to its living NPCs. Its NPCs are least NPCs made by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Bunny.h"
#include "Project/Vandrels/Game/Independent/Entity/Spawner/Vand_ServerEntity_NPCSpawner.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tools/Lib/Tool_NPCSpawnerWriter.h"

namespace
{
typedef Tool_NPCSpawnerWriter SW;
typedef Vand_ServerEntity_NPCSpawner Spawner;
typedef std::vector<u8> Bytes;

constexpr u32 kuSpawnerGuid = 850;

// A least NPC that notes the IDs of the messages it is given.
class Vand_NPCSpawnerTest_NPC : public Vand_ServerActor_NPC
{
public:
	Vand_NPCSpawnerTest_NPC(u32 uGuid, bool bActive, f32 fHealth)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
	{
		m_fInitialHealth = 100.0f;
		m_fHealth = fHealth;
		SetChunkedFlag(kuIsActive, bActive);
		SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		SetBBType(VAND_BB_TYPE_FAT_ADULT);
		SetPosition(Kelvo_Vector_3(-5.0f, -1.0f, -5.0f));
	}
	// Whether it stands at the spawner (4, 2) across the floor.
	bool AtTheSpawner() const { return std::fabs(GetPosition().x - 4.0f) < 0.05f && std::fabs(GetPosition().z - 2.0f) < 0.05f; }
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg)
		{
			m_ausMessages.push_back(pxMsg->GetMsgID());
			m_auFrom.push_back(pxMsg->GetFromGuid());
		}
		return Vand_ServerActor_NPC::HandleMessage(pxMsg);
	}
	std::vector<u16> m_ausMessages;
	std::vector<u32> m_auFrom;
};

u32 LiveNPCs()
{
	u32 uCount = 0;
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xList); !xIt.Done(); xIt.Next())
		uCount += xIt.GetCurrent()->IsReadyToBeDestroyed() ? 0 : 1;
	return uCount;
}

// A spawner at (4, 0, 2) over the slots, timers 3 to 5 s, whose spawn event fires block 1.
SW::Spawner SpawnerOver(std::vector<u32> auSlots, u32 uBase = 999)
{
	SW::Spawner xSpawner;
	xSpawner.m_axEvents = {{u16(Spawner::kiSpawnEvent), 1}};
	xSpawner.m_afPosition[0] = 4.0f;
	xSpawner.m_afPosition[2] = 2.0f;
	xSpawner.m_uBaseGuid = uBase;
	xSpawner.m_uCount = u32(auSlots.size());
	xSpawner.m_auSlots = std::move(auSlots);
	return xSpawner;
}

class Vand_NPCSpawner : public Vand_GameObjectLevelTest
{
protected:
	Spawner* LoadSpawner(const SW::Spawner& rxSpawner)
	{
		if (!Load({{kuSpawnerGuid, Spawner::CLASSIFICATION, SW::Record(rxSpawner)}}))
			return nullptr;
		return Spawner::FindEntity(kuSpawnerGuid);
	}
	static Vand_NPCSpawnerTest_NPC* MakeNPC(u32 uGuid, bool bActive, f32 fHealth = 100.0f)
	{
		return new Vand_NPCSpawnerTest_NPC(uGuid, bActive, fHealth);
	}
	// The message with its payload, from nobody to the spawner, delivered now.
	template <class T> static void SendData(u16 usMsgID, const T& rxData, u32 uSize = sizeof(T))
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uSize, 0, &rxData);
		pxMsg->To = kuSpawnerGuid;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// Frames until the NPC is switched on again (at most uLimit); the frames run.
	static u32 FramesUntilActive(const Vand_ServerEntity_Actor& rxNPC, u32 uLimit)
	{
		u32 uFrames = 0;
		while (!rxNPC.IsActive() && uFrames < uLimit)
		{
			Frame();
			++uFrames;
		}
		return uFrames;
	}
};
} // namespace

// Versions 0 to 2 through the factory, the flags of version 1 and later, and the save stream: the
// spawner writes version 2 as the writer does and reads its own stream back.
TEST_F(Vand_NPCSpawner, RecordsOfEachVersion)
{
	struct Case
	{
		u32 m_uVersion;
		u32 m_uFlags;
		bool m_bActive;
		bool m_bOnlyByMessage;
	};
	for (const Case& rxCase : {Case{0, SW::kuOnlyTriggerByMessage, true, false}, Case{1, 0, false, false},
							   Case{2, SW::kuActive | SW::kuOnlyTriggerByMessage, true, true}})
	{
		SCOPED_TRACE(rxCase.m_uVersion);
		SW::Spawner xRecord = SpawnerOver({701, 999, 702}, 700);
		xRecord.m_uVersion = rxCase.m_uVersion;
		xRecord.m_uFlags = rxCase.m_uFlags;
		xRecord.m_afOrientation[1] = 0.5f;
		xRecord.m_fMaxTimer = 9.0f;
		xRecord.m_fMinTimer = 7.0f;
		Spawner* pxSpawner = LoadSpawner(xRecord);
		ASSERT_NE(pxSpawner, nullptr) << m_xWorld.LoadLog();
		EXPECT_EQ(pxSpawner->IsActive(), rxCase.m_bActive);
		EXPECT_EQ(pxSpawner->OnlyTriggerByMessage(), rxCase.m_bOnlyByMessage);
		EXPECT_EQ(pxSpawner->m_xOrientation.e12, 0.5f);
		EXPECT_EQ(pxSpawner->m_xPosition, Kelvo_Vector_3(4.0f, 0.0f, 2.0f));
		EXPECT_EQ(pxSpawner->m_uBaseNPCGuid, 700u);
		ASSERT_EQ(pxSpawner->GetNumSlots(), 3u);
		EXPECT_EQ(pxSpawner->GetSlot(1), 999u);
		EXPECT_EQ(pxSpawner->GetSlot(2), 702u);
		EXPECT_EQ(pxSpawner->m_fMaxSpawnTimer, 9.0f);
		EXPECT_EQ(pxSpawner->m_fMinSpawnTimer, 7.0f);
		EXPECT_GE(pxSpawner->m_fTimeUntilNextSpawn, 7.0f) << "drawn from the record's timers";
		EXPECT_LT(pxSpawner->m_fTimeUntilNextSpawn, 9.0f);
		EXPECT_EQ(pxSpawner->GetNumberOfEvents(), 1);

		Kelvo_Chunk_Memory_Stream xSave(256);
		pxSpawner->WriteToChunkStream(xSave);
		SW::Spawner xAsWritten = xRecord;
		xAsWritten.m_uVersion = 2;
		xAsWritten.m_uFlags = pxSpawner->m_uSpawnerFlags;
		const Bytes aucExpected = SW::Record(xAsWritten);
		EXPECT_EQ(Bytes(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition()), aucExpected);
		Spawner xCopy(kuSpawnerGuid + 1);
		Kelvo_BE_Cursor xCursor(xSave.GetBuffer(), xSave.GetPosition());
		xCopy.InitialiseFromChunkBuffer(xCursor);
		EXPECT_TRUE(xCursor.Ok() && xCursor.AtEnd());
		EXPECT_EQ(xCopy.GetSlot(2), 702u);
		EXPECT_EQ(xCopy.m_uSpawnerFlags, pxSpawner->m_uSpawnerFlags);
		pxSpawner->SetAsDestroyed();
		Frame();
	}
}

// Records past their bodies are refused with a load-log line: cut short, a slot count past the
// GUIDs (the largest count, whose bytes would overflow), the flags missing from version 1.
TEST_F(Vand_NPCSpawner, BadRecordsAreRefused)
{
	const Bytes aucWhole = SW::Record(SpawnerOver({701, 702}));
	SW::Spawner xLong = SpawnerOver({701, 702});
	xLong.m_uCount = 3;
	SW::Spawner xHuge = SpawnerOver({701});
	xHuge.m_uCount = 0xFFFFFFFFu;
	SW::Spawner xNoFlags = SpawnerOver({});
	xNoFlags.m_uVersion = 0;
	Bytes aucNoFlags = SW::Record(xNoFlags);
	aucNoFlags[3] = 1; // says version 1
	ASSERT_TRUE(Load({{860, Spawner::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.end() - 2)},
					  {861, Spawner::CLASSIFICATION, SW::Record(xLong)},
					  {862, Spawner::CLASSIFICATION, SW::Record(xHuge)},
					  {863, Spawner::CLASSIFICATION, aucNoFlags},
					  {864, Spawner::CLASSIFICATION, aucWhole}}));
	for (u32 uGuid : {860u, 861u, 862u, 863u})
	{
		EXPECT_EQ(Spawner::FindEntity(uGuid), nullptr) << uGuid;
		EXPECT_NE(m_xWorld.LoadLog().find("GUID " + std::to_string(uGuid) + ", classification 0x8017 refused"), std::string::npos)
			<< m_xWorld.LoadLog();
	}
	ASSERT_NE(Spawner::FindEntity(864), nullptr);
	EXPECT_EQ(Spawner::FindEntity(864)->GetNumSlots(), 2u);
}

// Timers 3 and 5: the switched-off NPC of the second slot comes back at the spawner between 3 s and
// 5 s of game time, at its initial health, with the spawn event; the first, alive and on, stays.
// With nothing switched off the next check brings nothing back and the delay starts again.
TEST_F(Vand_NPCSpawner, TheTimedCheckBringsBackASwitchedOffNPC)
{
	Vand_NPCSpawnerTest_NPC* pxAlive = MakeNPC(701, true);
	Vand_NPCSpawnerTest_NPC* pxOff = MakeNPC(702, false, 0.0f);
	Spawner* pxSpawner = LoadSpawner(SpawnerOver({701, 702}));
	ASSERT_NE(pxSpawner, nullptr) << m_xWorld.LoadLog();
	g_axEntityTestLog.clear();
	const u32 uFrames = FramesUntilActive(*pxOff, 400);
	EXPECT_GE(uFrames, 3u * 60u - 1u);
	EXPECT_LE(uFrames, 5u * 60u + 2u);
	EXPECT_TRUE(pxOff->IsActive());
	EXPECT_EQ(pxOff->m_fHealth, 100.0f);
	EXPECT_TRUE(pxOff->AtTheSpawner());
	EXPECT_FALSE(pxAlive->AtTheSpawner());
	EXPECT_EQ(Fired(), std::vector<u16>({1}));
	EXPECT_GE(pxSpawner->m_fTimeUntilNextSpawn, 3.0f);
	EXPECT_LT(pxSpawner->m_fTimeUntilNextSpawn, 5.0f);

	// Both on: the check passes by, restarting its delay, and fires nothing.
	g_axEntityTestLog.clear();
	pxSpawner->m_fTimeUntilNextSpawn = 0.5f;
	pxSpawner->m_fTimeSinceLastSpawn = 0.0f;
	for (u32 i = 0; i < 40; ++i)
		Frame();
	EXPECT_TRUE(Fired().empty());
	EXPECT_LT(pxSpawner->m_fTimeSinceLastSpawn, 0.25f) << "restarted at the check";
	EXPECT_GE(pxSpawner->m_fTimeUntilNextSpawn, 3.0f) << "drawn again";
}

// Message 5 and which NPC it brings back, over a table of slot states; message 5 to a switched-off
// spawner brings nothing back, and neither does the timer while it is off or only on messages.
TEST_F(Vand_NPCSpawner, SpawningOnDemand)
{
	struct Case
	{
		const char* m_pcName;
		bool m_abActive[3];
		f32 m_afHealth[3];
		int m_iRespawned; // -1 none
	};
	const Case axCases[] = {
		{"all alive and on", {true, true, true}, {100, 100, 100}, -1},
		{"one on at 0 health", {true, true, true}, {100, 0, 100}, 1},
		{"off in a later slot wins over dead", {true, true, false}, {100, 0, 100}, 2},
		{"the first dead of two", {true, true, true}, {-1, 0, 100}, 0},
		{"the first off of two", {true, false, false}, {0, 100, 100}, 1},
	};
	u32 uBase = 710;
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_pcName);
		Vand_NPCSpawnerTest_NPC* apxNPCs[3];
		for (u32 i = 0; i < 3; ++i)
			apxNPCs[i] = MakeNPC(uBase + i, rxCase.m_abActive[i], rxCase.m_afHealth[i]);
		Spawner* pxSpawner = LoadSpawner(SpawnerOver({999, uBase, uBase + 1, 12345, uBase + 2}));
		ASSERT_NE(pxSpawner, nullptr) << m_xWorld.LoadLog();
		pxSpawner->m_uSpawnerFlags |= Spawner::kuOnlyTriggerByMessage;
		g_axEntityTestLog.clear();
		SendTo(kuSpawnerGuid, Spawner::MSG_SPAWN);
		Frame();
		for (int i = 0; i < 3; ++i)
		{
			const bool bBack = i == rxCase.m_iRespawned;
			EXPECT_EQ(apxNPCs[i]->AtTheSpawner(), bBack) << i;
			if (bBack)
			{
				EXPECT_TRUE(apxNPCs[i]->IsActive());
				EXPECT_EQ(apxNPCs[i]->m_fHealth, 100.0f);
			}
		}
		EXPECT_EQ(Fired().size(), rxCase.m_iRespawned >= 0 ? 1u : 0u);
		pxSpawner->SetAsDestroyed();
		for (Vand_NPCSpawnerTest_NPC* pxNPC : apxNPCs)
			pxNPC->SetAsDestroyed();
		Frame();
		uBase += 3;
	}

	// Switched off by 4: message 5 and the timer bring nothing back; 3 switches it on and the next
	// update looks at once.
	Vand_NPCSpawnerTest_NPC* pxOff = MakeNPC(730, false);
	Spawner* pxSpawner = LoadSpawner(SpawnerOver({730}));
	ASSERT_NE(pxSpawner, nullptr);
	SendTo(kuSpawnerGuid, Spawner::MSG_DEACTIVATE);
	SendTo(kuSpawnerGuid, Spawner::MSG_SPAWN);
	pxSpawner->m_fTimeUntilNextSpawn = 0.0f;
	Frame();
	Frame();
	EXPECT_FALSE(pxSpawner->IsActive());
	EXPECT_FALSE(pxOff->IsActive());
	SendTo(kuSpawnerGuid, Spawner::MSG_ACTIVATE);
	pxSpawner->m_fTimeUntilNextSpawn = 3.0f;
	EXPECT_EQ(FramesUntilActive(*pxOff, 10), 1u) << "the first update after 3 looks at once";
}

// 0x800A stores the timers and restarts the wait without drawing the delay again; the new range is
// used from the next draw. A payload shorter than its record counts as none.
TEST_F(Vand_NPCSpawner, ChangingTheTimers)
{
	Spawner* pxSpawner = LoadSpawner(SpawnerOver({}));
	ASSERT_NE(pxSpawner, nullptr);
	pxSpawner->m_fTimeUntilNextSpawn = 0.5f;
	Frame();
	Frame();
	Vand_Msg_ChangeSpawnTimers xTimers;
	xTimers.m_fMaxSpawnTimer = 21.0f;
	xTimers.m_fMinSpawnTimer = 20.0f;
	SendData(Spawner::MSG_CHANGE_SPAWN_TIMERS, xTimers, 4);
	EXPECT_EQ(pxSpawner->m_fMaxSpawnTimer, 5.0f);
	EXPECT_GT(pxSpawner->m_fTimeSinceLastSpawn, 0.0f);
	SendData(Spawner::MSG_CHANGE_SPAWN_TIMERS, xTimers);
	EXPECT_EQ(pxSpawner->m_fMaxSpawnTimer, 21.0f);
	EXPECT_EQ(pxSpawner->m_fMinSpawnTimer, 20.0f);
	EXPECT_EQ(pxSpawner->m_fTimeSinceLastSpawn, 0.0f);
	EXPECT_EQ(pxSpawner->m_fTimeUntilNextSpawn, 0.5f) << "not drawn again";
	for (u32 i = 0; i < 40; ++i)
		Frame();
	EXPECT_GE(pxSpawner->m_fTimeUntilNextSpawn, 20.0f);
	EXPECT_LT(pxSpawner->m_fTimeUntilNextSpawn, 21.0f);
}

// 0x8009 makes fresh NPCs cloned from the base: a bunny base makes bunnies; the base's skin and
// switch carry over. The same count, a short payload or a count whose array cannot be had change
// nothing; without a base the slots are empty and the NPCs built for them go.
TEST_F(Vand_NPCSpawner, ResizingClonesTheBase)
{
	auto* pxBase = new Vand_ServerActor_Bunny(740);
	pxBase->m_uSkinID = 0x5C1;
	pxBase->m_fInitialHealth = 100.0f;
	pxBase->m_fHealth = 100.0f;
	pxBase->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	pxBase->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsMobable, true);
	MakeNPC(741, true);
	Spawner* pxSpawner = LoadSpawner(SpawnerOver({741}, 740));
	ASSERT_NE(pxSpawner, nullptr);
	EXPECT_EQ(pxSpawner->m_pxBaseNPC, nullptr) << "the base came after the level loaded";
	pxSpawner->PostLoadInitialise();
	EXPECT_EQ(pxSpawner->m_pxBaseNPC, pxBase);

	Vand_Msg_ChangeNumMaxSpawnees xCount;
	xCount.m_uNumMaxNPCSpawnees = 1;
	SendData(Spawner::MSG_CHANGE_NUM_MAX_SPAWNEES, xCount);
	EXPECT_EQ(pxSpawner->GetSlot(0), 741u) << "the same count";
	xCount.m_uNumMaxNPCSpawnees = 3;
	SendData(Spawner::MSG_CHANGE_NUM_MAX_SPAWNEES, xCount, 3);
	EXPECT_EQ(pxSpawner->GetNumSlots(), 1u) << "a short payload";
	xCount.m_uNumMaxNPCSpawnees = 0xFFFFFFFFu;
	SendData(Spawner::MSG_CHANGE_NUM_MAX_SPAWNEES, xCount);
	EXPECT_EQ(pxSpawner->GetSlot(0), 741u) << "an array that cannot be had";

	xCount.m_uNumMaxNPCSpawnees = 3;
	SendData(Spawner::MSG_CHANGE_NUM_MAX_SPAWNEES, xCount);
	ASSERT_EQ(pxSpawner->GetNumSlots(), 3u);
	EXPECT_NE(Vand_ServerActor_NPC::FindEntity(741), nullptr) << "the old NPC stays in the world";
	for (u32 i = 0; i < 3; ++i)
	{
		const Vand_ServerActor_Bunny* pxBunny = Vand_ServerActor_Bunny::FindEntity(pxSpawner->GetSlot(i));
		ASSERT_NE(pxBunny, nullptr) << i;
		EXPECT_NE(pxBunny, pxBase);
		EXPECT_EQ(pxBunny->m_uSkinID, 0x5C1u);
		EXPECT_NE(pxBunny->m_uPhysicalObjectFlags & Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin, 0u);
		EXPECT_FALSE(pxBunny->IsActive());
		EXPECT_NE(pxBunny->m_uChunkedActorFlags & Vand_ServerEntity_Actor::kuIsMobable, 0u);
	}
	EXPECT_NE(pxSpawner->GetSlot(0), pxSpawner->GetSlot(1));

	// An NPC base makes plain NPCs; a base that names nothing leaves the slots empty.
	auto* pxPlain = MakeNPC(742, true);
	pxSpawner->m_uBaseNPCGuid = 742;
	xCount.m_uNumMaxNPCSpawnees = 1;
	SendData(Spawner::MSG_CHANGE_NUM_MAX_SPAWNEES, xCount);
	ASSERT_NE(Vand_ServerActor_NPC::FindEntity(pxSpawner->GetSlot(0)), nullptr);
	EXPECT_EQ(Vand_ServerActor_Bunny::FindEntity(pxSpawner->GetSlot(0)), nullptr);
	EXPECT_TRUE(Vand_ServerActor_NPC::FindEntity(pxSpawner->GetSlot(0))->IsActive()) << "as the base";
	pxPlain->SetAsDestroyed();
	pxSpawner->m_uBaseNPCGuid = 999;
	const u32 uNPCsBefore = LiveNPCs();
	xCount.m_uNumMaxNPCSpawnees = 2;
	SendData(Spawner::MSG_CHANGE_NUM_MAX_SPAWNEES, xCount);
	ASSERT_EQ(pxSpawner->GetNumSlots(), 2u);
	EXPECT_EQ(pxSpawner->GetSlot(0), 999u);
	EXPECT_EQ(pxSpawner->GetSlot(1), 999u);
	EXPECT_EQ(LiveNPCs(), uNPCsBefore) << "the NPCs built for the empty slots are gone";
}

// 0x8024 and 0x8029 reach each living, switched-on NPC of the slots, from the message's sender;
// the spawner answers both.
TEST_F(Vand_NPCSpawner, PassesTwoMessagesToItsLivingNPCs)
{
	Vand_NPCSpawnerTest_NPC* pxAlive = MakeNPC(751, true);
	Vand_NPCSpawnerTest_NPC* pxDead = MakeNPC(752, true, 0.0f);
	Vand_NPCSpawnerTest_NPC* pxOff = MakeNPC(753, false);
	Vand_NPCSpawnerTest_NPC* pxOther = MakeNPC(754, true);
	Spawner* pxSpawner = LoadSpawner(SpawnerOver({753, 752, 751, 999}));
	ASSERT_NE(pxSpawner, nullptr);
	pxSpawner->m_uSpawnerFlags |= Spawner::kuOnlyTriggerByMessage;
	for (u16 usID : {Spawner::MSG_PASS_ON_A, Spawner::MSG_PASS_ON_B})
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, 0, nullptr);
		pxMsg->From = 4321;
		EXPECT_TRUE(pxSpawner->HandleMessage(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	Frame();
	EXPECT_EQ(pxAlive->m_ausMessages, std::vector<u16>({Spawner::MSG_PASS_ON_A, Spawner::MSG_PASS_ON_B}));
	EXPECT_EQ(pxAlive->m_auFrom, std::vector<u32>({4321, 4321}));
	EXPECT_TRUE(pxDead->m_ausMessages.empty());
	EXPECT_TRUE(pxOff->m_ausMessages.empty());
	EXPECT_TRUE(pxOther->m_ausMessages.empty());
}
