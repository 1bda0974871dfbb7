// Server actors end to end, in process over the real loader: a level file from the writers holding a
// floor, a BLUE chunk with an enemy that can die and a Tovik-type actor that cannot (both of 100
// health), static-message blocks on events 0, 1 and 10070, and ENTI chunks of classification 0x8001
// (one inactive). A test subclass gives the actors actor bodies, as players and non-player characters
// will; their twins come through a test row of the client-creation table and record what reaches
// them. Frames of virtual time run the entity update, the physics step and the client updates.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/DeathVolume/Vand_ServerEntity_DeathVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Tests/Support/Test_NavGraph.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

namespace
{
typedef Vand_ServerEntity_Actor Actor;
typedef Kelvo_Vector_3 V;
typedef Tool_PhysicalObjectWriter Writer;
typedef Tool_BlueprintChunkWriter BW;
typedef Tool_StaticMessageChunkWriter::Message Message;
typedef std::vector<u16> Blocks;

constexpr u32 kuRecorder = 600;
constexpr u32 kuEnemy = 500, kuTovik = 501, kuSleeper = 502;
constexpr const char* kszSkin = "test_walker";

// An actor with an actor body of the fat-adult box, made before its record places it.
class BodiedActor : public Actor
{
public:
	explicit BodiedActor(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Actor(uGuid)
	{
		SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		SetBBType(VAND_BB_TYPE_FAT_ADULT);
	}
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxActor = new BodiedActor(rxData.GetGuid());
		pxActor->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxActor;
	}
};

Message To(u32 uGuid, u16 usMsgID)
{
	Message xMessage;
	xMessage.m_usMsgID = usMsgID;
	xMessage.m_uSendTo = uGuid;
	return xMessage;
}

std::vector<u8> ActorRecord(const V& xPosition, const char* szBlueprint, bool bActive, f32 fStun = 0.0f)
{
	Writer::Record xRecord;
	xRecord.m_afPosition[0] = xPosition.x;
	xRecord.m_afPosition[1] = xPosition.y;
	xRecord.m_afPosition[2] = xPosition.z;
	xRecord.m_fHealth = 100.0f;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_uPhysicalObjectFlags = 0x1;
	xRecord.m_axEvents = {{0, 0}, {1, 1}, {10070, 2}};
	Writer::GameRecord xGame;
	xGame.m_fInitialHealth = 100.0f;
	Writer::ActorRecord xActor;
	xActor.m_uBlueprintHash = Kelvo_GetHashID(szBlueprint);
	xActor.m_uChunkedFlags = bActive ? Actor::kuIsActive : 0u;
	xActor.m_fStunTimer = fStun;
	return Writer::WriteActorRecord(7, xActor, 17, xGame, 16, xRecord);
}

// A floor 20 m square at height 0 (actors stand on it at y = 0); the blueprints; the blocks; the
// enemy and Tovik active, the sleeper not.
std::vector<u8> Level(const std::vector<u8>& aucExtra = {})
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	BW::ActorSettings xEnemy;
	xEnemy.m_xName = "enemy";
	xEnemy.m_iAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	xEnemy.m_aiReactions[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	xEnemy.m_bCanDie = true;
	xEnemy.m_xSkin = kszSkin;
	BW::ActorSettings xTovik;
	xTovik.m_xName = "tovik";
	xTovik.m_iAllegiance = VAND_ALLEGIANCE_PLAYER;
	xTovik.m_aiReactions[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	xTovik.m_iCharacterType = VAND_CHARACTER_TYPE_TOVIK;
	xTovik.m_xSkin = kszSkin;
	BW::Write(xFile, {{BW::kuActorType, "actors", {BW::ActorBlueprint(xEnemy), BW::ActorBlueprint(xTovik)}}});
	Tool_StaticMessageChunkWriter::Write(xFile, 3, true, false, 0,
										 {{To(kuRecorder, 0x7000)}, {To(kuRecorder, 0x7001)}, {To(kuRecorder, 0x7002)}});
	Tool_EntityChunkWriter::WriteEntity(xFile, kuEnemy, Actor::CLASSIFICATION, 0, ActorRecord(V(0, 0, 1.5f), "enemy", true));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuTovik, Actor::CLASSIFICATION, 0, ActorRecord(V(0, 0, 0), "tovik", true, 4.0f));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuSleeper, Actor::CLASSIFICATION, 0, ActorRecord(V(6, 0, 6), "enemy", false));
	if (!aucExtra.empty())
		Tool_EntityChunkWriter::WriteEntity(xFile, 503, Actor::CLASSIFICATION, 0, aucExtra);
	return xFile.EndID().Data();
}

class Vand_ActorLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_pfnSavedExtents = Kelvo_Dynamic_Extents::s_pfnProjectHandler;
		Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
		s_xRow = {Kelvo_GetHashID(kszSkin), "Tester"};
		Vand_Dialogue_Manager::s_pxCharacterRows = &s_xRow;
		Vand_Dialogue_Manager::s_iNumCharacterRows = 1;
		new Kelvo_EntityTest_Server(kuRecorder, 1);
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Blueprint_System::Shutdown();
		Vand_ServerEntity_DeathVolume::RemoveAllVolumes();
		Vand_Dialogue_Manager::s_pxCharacterRows = nullptr;
		Vand_Dialogue_Manager::s_iNumCharacterRows = 0;
		Kelvo_Dynamic_Extents::SetExtentsHandler(m_pfnSavedExtents);
	}
	static void Frame() { RunFrame(HOST_TICKS_PER_FRAME); }
	static void Frames(int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
			Frame();
	}
	static Actor& Get(u32 uGuid)
	{
		Actor* pxActor = Actor::FindEntity(uGuid);
		EXPECT_NE(pxActor, nullptr) << uGuid;
		return *pxActor;
	}
	static Kelvo_PhysicalObjectTest_Twin* Twin(u32 uGuid)
	{
		return dynamic_cast<Kelvo_PhysicalObjectTest_Twin*>(Kelvo_Entity_Client::s_xList.Find(uGuid));
	}
	static Blocks Fired()
	{
		Blocks ausFired;
		for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
			if (rxEvent.m_cWhat == 'M' && rxEvent.m_uGuid == kuRecorder)
				ausFired.push_back(u16(rxEvent.m_usMsgID - 0x7000));
		return ausFired;
	}
	template <class T> static void SendRecord(u32 uTo, u16 usMsgID, const T& rxRecord)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, sizeof(T), 0, &rxRecord);
		pxMsg->To = uTo;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static void Hit(u32 uTo, f32 fDamage, u32 uSource, u32 uFlags = 0)
	{
		const Vand_Msg_Damage xBlow{{0.0f, 0.0f, 1.0f}, uFlags, fDamage, VAND_DT_NORMAL, uSource, 0, 0u, {0.0f, 0.0f, 0.0f}};
		SendRecord(uTo, 0x8040, xBlow);
	}
	static u32 Line(const char* szAction) { return Kelvo_GetHashID((std::string("Tester_global_") + szAction).c_str()); }
	static std::vector<u32> Lines(const Kelvo_PhysicalObjectTest_Twin& rxTwin)
	{
		std::vector<u32> auLines;
		for (const Kelvo_PhysicalObjectTest_Received& rxReceived : rxTwin.m_axReceived)
			if (rxReceived.m_usMsgID == 0x8023)
				auLines.push_back(u32(rxReceived.As<Kelvo_BE<u32>>()));
		return auLines;
	}

	static inline Vand_Dialogue_NameHashMapping s_xRow{};
	Kelvo_Dynamic_Extents::ExtentsHandler m_pfnSavedExtents = nullptr;
	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, Actor::CLASSIFICATION, &BodiedActor::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor::CLASSIFICATION, &Kelvo_PhysicalObjectTest_Twin::Create};
};
} // namespace

TEST_F(Vand_ActorLevel, ActorsComeFromTheirRecordsAndBlueprintsAndTakeBlowsAsTheirKindDoes)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level()));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	EXPECT_EQ(Get(kuEnemy).m_fInitialHealth, 100.0f);
	EXPECT_TRUE(Get(kuEnemy).CanDie());
	EXPECT_EQ(Get(kuTovik).m_eCharacterType, VAND_CHARACTER_TYPE_TOVIK);
	EXPECT_FALSE(Get(kuTovik).CanDie());
	EXPECT_FALSE(Get(kuSleeper).IsActive());
	Frame();
	ASSERT_NE(Twin(kuEnemy), nullptr);
	EXPECT_EQ(Twin(kuSleeper), nullptr) << "an inactive actor sends no update";

	// Activation fires event 0 and is passed to the clients.
	Clear();
	SendTo(3, kuSleeper);
	EXPECT_EQ(Fired(), Blocks{0});
	EXPECT_TRUE(Get(kuSleeper).IsActive());
	Frame();
	ASSERT_NE(Twin(kuSleeper), nullptr);

	// 75 damage: the heavy flinch, the knockdown line, and a push along the blow.
	Kelvo_PhysicalObjectTest_Twin* pxEnemyTwin = Twin(kuEnemy);
	pxEnemyTwin->m_axReceived.clear();
	Hit(kuEnemy, 75.0f, kuTovik, Vand_Msg_Damage::kuPush);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 25.0f);
	EXPECT_TRUE(Get(kuEnemy).IsDazed());
	EXPECT_EQ(pxEnemyTwin->Count(0x8034), 1);
	EXPECT_EQ(Lines(*pxEnemyTwin), (std::vector<u32>{Line("react_combat"), Line("attacked_knockdown")}))
		<< "Tovik's first blow";
	const V xPush = Get(kuEnemy).m_pxDynamicObject->GetActorJumpVelocity();
	EXPECT_FLOAT_EQ(xPush.z, 0.15f * 75.0f * Get(kuEnemy).m_pxDynamicObject->GetInvMass(true)) << "pushed along +Z";
	EXPECT_EQ(xPush.x, 0.0f);

	// 100 damage leaves the Tovik-type actor down, dazed, at 0.0001.
	Hit(kuTovik, 100.0f, kuEnemy);
	EXPECT_FLOAT_EQ(Get(kuTovik).m_fHealth, 0.0001f);
	EXPECT_TRUE(Get(kuTovik).IsDazed());
	EXPECT_EQ(Lines(*Twin(kuTovik)).back(), Line("attacked_knockdown_tovik"));
}

TEST_F(Vand_ActorLevel, AnActorRecordRunningPastItsBodyIsRefused)
{
	std::vector<u8> aucBad = ActorRecord(V(3, 0, 3), "enemy", true);
	aucBad.resize(aucBad.size() - 2);
	ASSERT_TRUE(m_xWorld.LoadBytes(Level(aucBad)));
	EXPECT_EQ(Actor::FindEntity(503), nullptr);
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 503, classification 0x8001 refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_NE(Actor::FindEntity(kuEnemy), nullptr) << "the rest of the level stands";
}

TEST_F(Vand_ActorLevel, APartnerRevivesAndADownedCharacterRespawnsAndRecharges)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level()));
	Frames(2);
	Actor& rxTovik = Get(kuTovik);
	Actor& rxSaviour = Get(kuSleeper);
	SendTo(3, kuSleeper);
	Frame();
	Hit(kuTovik, 100.0f, 999);
	ASSERT_TRUE(rxTovik.IsDazed());
	rxSaviour.TeleportTo(V(0, 0, -1.5f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), false);
	EXPECT_TRUE(rxTovik.CanBeRevived(&rxSaviour)) << "1.5 m in front, facing it";
	rxSaviour.TeleportTo(V(0, 0, -2.01f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), false);
	EXPECT_FALSE(rxTovik.CanBeRevived(&rxSaviour)) << "2.01 m";
	Kelvo_PhysicalObjectTest_Twin* pxSaviourTwin = Twin(kuSleeper);
	ASSERT_NE(pxSaviourTwin, nullptr);
	pxSaviourTwin->m_axReceived.clear();
	rxTovik.Revive(&rxSaviour);
	ASSERT_EQ(pxSaviourTwin->Count(0x8034), 1) << "through the saviour's server actor";
	EXPECT_EQ(u32(pxSaviourTwin->m_axReceived.back().As<Vand_Msg_Move_Usable_Start>().m_uUsableGuid), kuTovik);

	// Restored at 0 health it respawns where it lies; health 40 recharges after 10 s, over 5 s.
	rxTovik.m_fHealth = 0.0f;
	SendTo(0x801E, kuTovik);
	EXPECT_EQ(rxTovik.m_fHealth, 100.0f);
	EXPECT_FALSE(rxTovik.IsDazed());
	rxTovik.m_fHealth = 40.0f;
	rxTovik.m_fLastDamageTime = Kelvo_Timers::s_fServerAbsoluteTime;
	Frames(9 * 60);
	EXPECT_EQ(rxTovik.m_fHealth, 40.0f) << "9 s";
	Frames(2 * 60 + 30);
	EXPECT_GT(rxTovik.m_fHealth, 40.0f);
	EXPECT_LT(rxTovik.m_fHealth, 100.0f);
	Frames(5 * 60);
	EXPECT_EQ(rxTovik.m_fHealth, 100.0f);
}

// A respawn point is stored after five frames standing on the floor, never in a death volume; only
// for the actor that cannot die.
TEST_F(Vand_ActorLevel, ARespawnPointIsStoredOnTheFloorAndNeverInADeathVolume)
{
	Vand_ServerEntity_DeathVolume::AddActiveVolume(Kelvo_Bounding_Box(-1, 1, -2, 1, 1, 2)); // around the enemy
	ASSERT_TRUE(m_xWorld.LoadBytes(Level()));
	Actor& rxTovik = Get(kuTovik);
	int iFrames = 0;
	while (!rxTovik.m_bRespawnPositionValid && iFrames < 60)
	{
		Frame();
		++iFrames;
	}
	ASSERT_TRUE(rxTovik.m_bRespawnPositionValid);
	EXPECT_LE(iFrames, 8) << "five good frames once it stands";
	EXPECT_NEAR(rxTovik.GetRespawnPosition().y, 0.0f, 0.05f);
	EXPECT_FALSE(Get(kuEnemy).m_bRespawnPositionValid) << "can die";
	Get(kuEnemy).SetChunkedFlag(Actor::kuCanDie, false);
	Frames(30);
	EXPECT_FALSE(Get(kuEnemy).m_bRespawnPositionValid) << "in a death volume";

	// On the navigation graph's waypoint it is not astray; 3 m outside it, it is.
	const Test_NavGraph xGraph({{V(0, 0, 0), {}}}, 1.0f);
	EXPECT_FALSE(rxTovik.IsTooFarOutsideWaypoints());
	EXPECT_TRUE(Get(kuSleeper).IsTooFarOutsideWaypoints());

	// Lifted off the floor, no new point is taken.
	const V xStored = rxTovik.GetRespawnPosition();
	rxTovik.TeleportTo(V(3, -4, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), false);
	Frames(3);
	EXPECT_EQ(rxTovik.GetRespawnPosition().x, xStored.x) << "in the air";
}

// A lasting melee attack hits the other actor once per swing; a save and load keep the actor's
// blueprint, saved flags and stun (its health is the blueprint's again, as a level start gives it).
TEST_F(Vand_ActorLevel, ALastingMeleeHitsOncePerSwingAndASaveKeepsTheActorsState)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level()));
	Frames(2);
	Vand_Message_Actor_BeginMeleeAttack xAttack{};
	xAttack.m_fDamage = 5.0f;
	xAttack.m_fRange = 2.0f;
	xAttack.m_fHeight = 2.0f;
	xAttack.m_fHalfAngleWidth = 0.8f;
	xAttack.m_eDamageType = u32(VAND_DT_NORMAL);
	SendRecord(kuTovik, 0x8052, xAttack);
	Frames(20);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 95.0f) << "once for the swing";
	SendTo(0x8053, kuTovik);
	SendRecord(kuTovik, 0x8052, xAttack);
	Frames(5);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 90.0f) << "once for the next";
	SendTo(0x8053, kuTovik);

	Get(kuEnemy).SetChunkedFlag(Actor::kuIsMobable, true);
	Kelvo_StaticSaveBlock xSave(32768);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	EXPECT_EQ(Get(kuEnemy).m_uActorBlueprintHashID, Kelvo_GetHashID("enemy"));
	EXPECT_EQ(Get(kuEnemy).m_uChunkedActorFlags, Actor::kuIsActive | Actor::kuCanDie | Actor::kuIsMobable);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 100.0f) << "the blueprint's health, applied again as the record is read";
	EXPECT_FLOAT_EQ(Get(kuTovik).m_fStunTimer, 4.0f - 27.0f / 60.0f) << "stun saved as it ran down";
}
