// Server actors end to end, in process over the real loader: a level file from the writers holding a
// floor, a BLUE chunk with an enemy that can die and a Tovik-type actor that cannot (both of 100
// health), static-message blocks on events 0, 1 and 10070, and ENTI chunks of classification 0x8001
// (one inactive), each standing in the actor body the game's factory gives it; their twins come
// through a test row of the client-creation table and record what reaches them. Frames of virtual time run the entity update, the physics step and the client updates.
//
// The level also holds the actors' character (a 10-bone skin with the eyelid and accessory markers,
// the eyelid and accessory skins, clips crossing footstep and shake flags), its animation table and
// the blueprints' client parameters, a grass floor with its footstep sounds and the halo effect. In the
// client actors' runs the twins are the game's own client actors, drawn each frame.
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
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tests/Project/Vandrels/Game/Independent/Sound/Vand_DialogueTest.h"
#include "Tests/Support/Test_NavGraph.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_Sound_System.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientActorTwin.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

namespace
{
typedef Vand_ServerEntity_Actor Actor;
typedef Kelvo_Vector_3 V;
typedef Tool_PhysicalObjectWriter ActorLevelWriter;
typedef Tool_BlueprintChunkWriter BW;
typedef Tool_StaticMessageChunkWriter::Message Message;
typedef std::vector<u16> Blocks;

constexpr u32 kuRecorder = 600;
constexpr u32 kuEnemy = 500, kuActorLevelTovik = 501, kuSleeper = 502;
constexpr const char* kszSkin = "test_walker";
constexpr const char* kszLid = "test_lid";
constexpr const char* kszHat = "test_hat";
// The table, named as a playable character's so that entry 127 gives the on-model animation.
constexpr const char* kszTable = "Tovik";
constexpr s32 kiBones = 10;
constexpr u32 kuHalo = 0xC3BF40F1;
// The grass floor's footsteps (light, heavy) and the heavy step's reach.
constexpr u32 kuGrassLightStep = 0x387607DA, kuGrassHeavyStep = 0x50F27ACB;
constexpr f32 kfHeavyStepReach = 12.0f;
constexpr u32 kuGrass = 4;

u32 Hash(const char* szName) { return Kelvo_GetHashID(szName); }

// A clip of the skeleton crossing the flags over the intervals.
Tool_HierarchyWriter::Anim Clip_ActorLevel(const char* szName, const std::vector<Kelvo_Animation_Flag_Interval>& axIntervals)
{
	Tool_HierarchyWriter::Anim xClip = Tool_HierarchySamples::Clip(szName, kiBones, 3);
	xClip.m_axIntervals = axIntervals;
	return xClip;
}

// The character and its table: the walk crosses a light step at 0.26 s and a heavy one at 0.76 s of
// its second; the stomp shakes at 0.51 s (each inside one frame's step). Entries: 0 idle, 11 walk, 12
// stomp, 29 wave, 65 lips, 73 block, 74 the wave mirrored, 75 the wave reversed, 127 the on-model wave.
// With the sounds (for a run with the sound system), the grass floor's footsteps and the halo effect.
void WriteCharacter(Tool_ChunkWriter& rxFile, bool bSounds)
{
	Tool_HierarchySamples::WriteActorCharacter(
		rxFile, kszSkin, kiBones, kszLid, kszHat,
		{Clip_ActorLevel("idle", {}), Clip_ActorLevel("walk", {{2, 0.26f, 0.26f}, {1, 0.76f, 0.76f}}), Clip_ActorLevel("stomp", {{64, 0.51f, 0.51f}}),
		 Clip_ActorLevel("wave", {}), Clip_ActorLevel("lips", {}), Clip_ActorLevel("block", {})});
	typedef Tool_AnimTableWriter TW;
	const u8 ucMirrored = Kelvo_AnimTable_AnimFlags::kucMirrored, ucReversed = Kelvo_AnimTable_AnimFlags::kucReversed;
	TW::WriteATBL(rxFile, 5, Hash(kszTable), std::nullopt, 0,
				  TW::ActorPage({{0, Hash("idle")}, {11, Hash("walk")}, {12, Hash("stomp")}, {29, Hash("wave")},
								 {65, Hash("lips")}, {73, Hash("block")}, {74, Hash("wave"), ucMirrored},
								 {75, Hash("wave"), ucReversed}, {127, Hash("wave")}}));
	if (!bSounds)
		return;
	typedef Tool_SoundEventChunkWriter SW;
	SW::Sample xStep;
	xStep.m_xName = "step";
	xStep.m_uSoundHash = Hash("step_tone");
	SW::WriteSample(rxFile, xStep);
	for (u32 uEvent : {kuGrassLightStep, kuGrassHeavyStep})
	{
		SW::Event xEvent;
		xEvent.m_xName = SW::NameWithHash("material_", uEvent);
		xEvent.m_axItems = {{Hash("step"), 0}};
		xEvent.m_fOuterRadius = kfHeavyStepReach;
		SW::WriteEvent(rxFile, xEvent);
	}
	const std::vector<u8> aucHalo = Tool_ParticleTemplateWriter::EffectChunk(kuHalo, Tool_ParticleTemplateWriter::Effect());
	rxFile.Bytes(aucHalo.data(), u32(aucHalo.size()));
}

Message To(u32 uGuid, u16 usMsgID)
{
	Message xMessage;
	xMessage.m_usMsgID = usMsgID;
	xMessage.m_uSendTo = uGuid;
	return xMessage;
}

std::vector<u8> ActorRecord(const V& xPosition, const char* szBlueprint, bool bActive, f32 fStun = 0.0f)
{
	ActorLevelWriter::Record xRecord;
	xRecord.m_afPosition[0] = xPosition.x;
	xRecord.m_afPosition[1] = xPosition.y;
	xRecord.m_afPosition[2] = xPosition.z;
	xRecord.m_fHealth = 100.0f;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_uPhysicalObjectFlags = 0x1;
	xRecord.m_axEvents = {{0, 0}, {1, 1}, {10070, 2}};
	ActorLevelWriter::GameRecord xGame;
	xGame.m_fInitialHealth = 100.0f;
	ActorLevelWriter::ActorRecord xActor;
	xActor.m_uBlueprintHash = Kelvo_GetHashID(szBlueprint);
	xActor.m_uChunkedFlags = bActive ? Actor::kuIsActive : 0u;
	xActor.m_fStunTimer = fStun;
	return ActorLevelWriter::WriteActorRecord(7, xActor, 17, xGame, 16, xRecord);
}

// A floor 20 m square of grass at height 0 (actors stand on it at y = 0); the character, its table
// (and the sounds when asked); the blueprints with their client parameters; the blocks; the
// enemy and Tovik active, the sleeper not.
std::vector<u8> Level_ActorLevel(const std::vector<u8>& aucExtra = {}, bool bSounds = false)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
	xWorld.m_axMaterials[0].m_uProjectFlags = kuGrass;
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	WriteCharacter(xFile, bSounds);
	BW::ActorSettings xEnemy;
	xEnemy.m_xName = "enemy";
	xEnemy.m_iAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	xEnemy.m_aiReactions[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	xEnemy.m_bCanDie = true;
	xEnemy.m_xSkin = kszSkin;
	xEnemy.m_xAnimTable = kszTable;
	xEnemy.m_xLeftEyelidSkin = xEnemy.m_xRightEyelidSkin = kszLid;
	xEnemy.m_xAccessorySkin = kszHat;
	BW::ActorSettings xTovik;
	xTovik.m_xName = "tovik";
	xTovik.m_iAllegiance = VAND_ALLEGIANCE_PLAYER;
	xTovik.m_aiReactions[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	xTovik.m_iCharacterType = VAND_CHARACTER_TYPE_TOVIK;
	xTovik.m_xSkin = kszSkin;
	xTovik.m_xAnimTable = kszTable;
	BW::Write(xFile, {{BW::kuActorType, "actors", {BW::ActorBlueprint(xEnemy), BW::ActorBlueprint(xTovik)}}});
	Tool_StaticMessageChunkWriter::Write(xFile, 3, true, false, 0,
										 {{To(kuRecorder, 0x7000)}, {To(kuRecorder, 0x7001)}, {To(kuRecorder, 0x7002)}});
	Tool_EntityChunkWriter::WriteEntity(xFile, kuEnemy, Actor::CLASSIFICATION, 0, ActorRecord(V(0, 0, 1.5f), "enemy", true));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuActorLevelTovik, Actor::CLASSIFICATION, 0, ActorRecord(V(0, 0, 0), "tovik", true, 4.0f));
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
		Vand_DialogueTest_Start("Tester");
		new Kelvo_EntityTest_Server(kuRecorder, 1);
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Blueprint_System::Shutdown();
		Vand_DialogueTest_Forget();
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
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor::CLASSIFICATION, &Kelvo_PhysicalObjectTest_Twin::Create};
};
} // namespace

TEST_F(Vand_ActorLevel, ActorsComeFromTheirRecordsAndBlueprintsAndTakeBlowsAsTheirKindDoes)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ActorLevel()));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	EXPECT_EQ(Get(kuEnemy).m_fInitialHealth, 100.0f);
	EXPECT_TRUE(Get(kuEnemy).CanDie());
	EXPECT_EQ(Get(kuActorLevelTovik).m_eCharacterType, VAND_CHARACTER_TYPE_TOVIK);
	EXPECT_FALSE(Get(kuActorLevelTovik).CanDie());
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
	Hit(kuEnemy, 75.0f, kuActorLevelTovik, Vand_Msg_Damage::kuPush);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 25.0f);
	EXPECT_TRUE(Get(kuEnemy).IsDazed());
	EXPECT_EQ(pxEnemyTwin->Count(0x8034), 1);
	EXPECT_EQ(Lines(*pxEnemyTwin), (std::vector<u32>{Line("react_combat"), Line("attacked_knockdown")}))
		<< "Tovik's first blow";
	const V xPush = Get(kuEnemy).m_pxDynamicObject->GetActorJumpVelocity();
	EXPECT_FLOAT_EQ(xPush.z, 0.15f * 75.0f * Get(kuEnemy).m_pxDynamicObject->GetInvMass(true)) << "pushed along +Z";
	EXPECT_EQ(xPush.x, 0.0f);

	// 100 damage leaves the Tovik-type actor down, dazed, at 0.0001.
	Hit(kuActorLevelTovik, 100.0f, kuEnemy);
	EXPECT_FLOAT_EQ(Get(kuActorLevelTovik).m_fHealth, 0.0001f);
	EXPECT_TRUE(Get(kuActorLevelTovik).IsDazed());
	EXPECT_EQ(Lines(*Twin(kuActorLevelTovik)).back(), Line("attacked_knockdown_tovik"));
}

TEST_F(Vand_ActorLevel, AnActorRecordRunningPastItsBodyIsRefused)
{
	std::vector<u8> aucBad = ActorRecord(V(3, 0, 3), "enemy", true);
	aucBad.resize(aucBad.size() - 2);
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ActorLevel(aucBad)));
	EXPECT_EQ(Actor::FindEntity(503), nullptr);
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 503, classification 0x8001 refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_NE(Actor::FindEntity(kuEnemy), nullptr) << "the rest of the level stands";
}

TEST_F(Vand_ActorLevel, APartnerRevivesAndADownedCharacterRespawnsAndRecharges)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ActorLevel()));
	Frames(2);
	Actor& rxTovik = Get(kuActorLevelTovik);
	Actor& rxSaviour = Get(kuSleeper);
	SendTo(3, kuSleeper);
	Frame();
	Hit(kuActorLevelTovik, 100.0f, 999);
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
	EXPECT_EQ(u32(pxSaviourTwin->m_axReceived.back().As<Vand_Msg_Move_Usable_Start>().m_uUsableGuid), kuActorLevelTovik);

	// Restored at 0 health it respawns where it lies; health 40 recharges after 10 s, over 5 s.
	rxTovik.m_fHealth = 0.0f;
	SendTo(0x801E, kuActorLevelTovik);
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
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ActorLevel()));
	// Around the enemy; switched off, it still counts.
	auto* pxVolume = new Vand_ServerEntity_DeathVolume(kuRecorder + 1, true);
	pxVolume->m_pxVolumes[0].m_xBox = Kelvo_Bounding_Box(-1, 1, -2, 1, 1, 2);
	Actor& rxTovik = Get(kuActorLevelTovik);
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
	const Test_NavGraph xGraph({{V(0, 0, 0), {0}}}, 1.0f); // linked (to itself): a waypoint without links is never the nearest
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
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_ActorLevel()));
	Frames(2);
	Vand_Message_Actor_BeginMeleeAttack xAttack{};
	xAttack.m_fDamage = 5.0f;
	xAttack.m_fRange = 2.0f;
	xAttack.m_fHeight = 2.0f;
	xAttack.m_fHalfAngleWidth = 0.8f;
	xAttack.m_eDamageType = u32(VAND_DT_NORMAL);
	SendRecord(kuActorLevelTovik, 0x8052, xAttack);
	Frames(20);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 95.0f) << "once for the swing";
	SendTo(0x8053, kuActorLevelTovik);
	SendRecord(kuActorLevelTovik, 0x8052, xAttack);
	Frames(5);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 90.0f) << "once for the next";
	SendTo(0x8053, kuActorLevelTovik);

	Get(kuEnemy).SetChunkedFlag(Actor::kuIsMobable, true);
	Kelvo_StaticSaveBlock xSave(32768);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	EXPECT_EQ(Get(kuEnemy).m_uActorBlueprintHashID, Kelvo_GetHashID("enemy"));
	EXPECT_EQ(Get(kuEnemy).m_uChunkedActorFlags, Actor::kuIsActive | Actor::kuCanDie | Actor::kuIsMobable);
	EXPECT_EQ(Get(kuEnemy).m_fHealth, 100.0f) << "the blueprint's health, applied again as the record is read";
	EXPECT_FLOAT_EQ(Get(kuActorLevelTovik).m_fStunTimer, 4.0f - 27.0f / 60.0f) << "stun saved as it ran down";
}

namespace
{
typedef Vand_ClientEntity_Actor Client_ActorLevel;

struct Heard
{
	u32 m_uSource, m_uClassification, m_uType;
	f32 m_fRange;
};
class RecordingRegistry : public Quor_Sound_Registry
{
public:
	void RegisterSound(u32 uSource, u32 uClassification, const Kelvo_Vector_3&, f32 fRange, u32 uType) override
	{
		m_axHeard.push_back({uSource, uClassification, uType, fRange});
	}
	std::vector<Heard> m_axHeard;
};

class Vand_ClientActorLevel : public Vand_ActorLevel
{
protected:
	void SetUp() override
	{
		Vand_ActorLevel::SetUp();
		Kelvo_PFX_System::Initialise();
		Quor_System::s_pxSoundRegistry = &m_xRegistry;
	}
	void TearDown() override
	{
		Quor_System::s_pxSoundRegistry = nullptr;
		Vand_ActorLevel::TearDown();
		// The hierarchy system keeps the last drawn model's place and skin; the twins drew from theirs.
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
		Kelvo_PFX_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
	}

	// The level, its material sounds looked up as after every level load, and two frames for the
	// twins' first updates and for the activation's code flag to pass.
	void Load()
	{
		ASSERT_TRUE(m_xWorld.LoadBytes(Level_ActorLevel({}, true)));
		EXPECT_EQ(m_xWorld.LoadLog(), "");
		Vand_Material_Sound_System::PostLoad_Initialise();
		Drawn(2);
	}
	// Frames with the client actors drawn, as the render pass draws them after the update.
	static void Drawn(int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
		{
			Frame();
			for (Kelvo_Hashed_List_It<Client_ActorLevel> xIt(Client_ActorLevel::s_xList); !xIt.Done(); xIt.Next())
				xIt.GetCurrent()->Render();
		}
	}
	static Client_ActorLevel& Twin(u32 uGuid)
	{
		Client_ActorLevel* pxClient = Client_ActorLevel::FindEntity(uGuid);
		EXPECT_NE(pxClient, nullptr) << uGuid;
		return *pxClient;
	}
	static Kelvo_AnimationController_Animation* Walk(Client_ActorLevel& rxTwin, u32 uEntry)
	{
		return rxTwin.PlayAnim(uEntry, KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 0.0f, false, 16, false, true, -1.0f, true, -1.0f,
							   -1.0f, -1.0f, false);
	}

	Test_SoundSystem m_xSound{{{300, "step_tone", 440.0f, 5.0f}}};
	RecordingRegistry m_xRegistry;
	// The game's own twins in place of the recording ones.
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xClientRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Actor::CLASSIFICATION, &Client_ActorLevel::Create};
};
} // namespace

// The twins wear their blueprint's look: the named table (its entry 127 the on-model animation), the
// eyelids and the accessory linked at their markers. A deactivated twin leaves the updateable list
// until it is activated again; an inactive actor has none until then.
TEST_F(Vand_ClientActorLevel, TwinsWearTheirBlueprintsLookAndFollowActivation)
{
	Load();
	Client_ActorLevel& rxEnemy = Twin(kuEnemy);
	EXPECT_EQ(rxEnemy.m_pxAnimTable, Kelvo_AnimTable_System::s_xHandler.GetTable(Hash(kszTable)));
	ASSERT_NE(rxEnemy.m_pxAnimTable, nullptr);
	EXPECT_EQ(rxEnemy.m_uOnModelAnimHash, Hash("wave"));
	const Kelvo_Animation* pxModel = rxEnemy.GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	EXPECT_EQ(pxModel->ParentEntityGuid, kuEnemy);
	const std::pair<int, const char*> axLinked[] = {{50000, kszLid}, {50001, kszLid}, {50047, kszHat}};
	for (const auto& rxLinked : axLinked)
	{
		const Kelvo_AnimationAttachment* pxAttachment = pxModel->GetAttachmentByID(rxLinked.first);
		ASSERT_NE(pxAttachment, nullptr) << rxLinked.first;
		ASSERT_NE(pxAttachment->GetAttachedAnimation(), nullptr) << rxLinked.first;
		EXPECT_EQ(pxAttachment->GetAttachedAnimation()->GetSkin(),
				  Kelvo_Animation_System::s_xHandler.GetSkin(rxLinked.second)) << rxLinked.first;
	}
	EXPECT_TRUE(rxEnemy.HasActorFlag(Client_ActorLevel::kuHasEyelids));
	EXPECT_EQ(Twin(kuActorLevelTovik).GetModelAnimation()->GetAttachmentByID(50000), nullptr) << "its blueprint names no eyelids";
	EXPECT_FALSE(Twin(kuActorLevelTovik).HasActorFlag(Client_ActorLevel::kuHasEyelids));

	EXPECT_EQ(Client_ActorLevel::FindEntity(kuSleeper), nullptr);
	EXPECT_TRUE(rxEnemy.IsOnUpdateableList());
	SendTo(4, kuEnemy);
	Drawn(1);
	EXPECT_FALSE(rxEnemy.IsOnUpdateableList());
	Drawn(3);
	EXPECT_FALSE(rxEnemy.IsOnUpdateableList()) << "until activated";
	SendTo(3, kuEnemy);
	SendTo(3, kuSleeper);
	Drawn(1);
	EXPECT_TRUE(rxEnemy.IsOnUpdateableList());
	EXPECT_TRUE(Twin(kuSleeper).IsOnUpdateableList());
}

// A walk near the camera sounds the grass floor's steps; every step, near or far, reaches the server
// twin's register of noises with the heavy step's reach. A stomp shakes the players' cameras from the
// actor; the halo appears at the tenth bone.
TEST_F(Vand_ClientActorLevel, StepsSoundNearTheCameraAreHeardByTheAIAndAStompShakes)
{
	Load();
	Client_ActorLevel& rxEnemy = Twin(kuEnemy);
	ASSERT_NE(Walk(rxEnemy, 11), nullptr);
	Test_PlaceCamera(0, V(0, -1, -2), 0.0f, 0); // 3.6 m from the walker
	m_xRegistry.m_axHeard.clear();
	const int iSounds = Kelvo_Sound_Event_System::GetNumberInUse();
	Drawn(60);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), iSounds + 2) << "a light and a heavy step";
	ASSERT_EQ(m_xRegistry.m_axHeard.size(), 2u);
	for (const Heard& rxHeard : m_xRegistry.m_axHeard)
	{
		EXPECT_EQ(rxHeard.m_uSource, kuEnemy);
		EXPECT_EQ(rxHeard.m_uClassification, u32(Actor::CLASSIFICATION));
		EXPECT_EQ(rxHeard.m_uType, 0u);
		EXPECT_EQ(rxHeard.m_fRange, kfHeavyStepReach);
	}
	Test_PlaceCamera(0, V(0, -1, -10), 0.0f, 0); // 11.5 m
	Drawn(60);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), iSounds + 2) << "out of earshot";
	EXPECT_EQ(m_xRegistry.m_axHeard.size(), 4u);

	auto* pxPlayer = new Vand_ClientEntity_Player(700, VAND_CHARACTER_TYPE_TOVIK);
	ASSERT_NE(Walk(rxEnemy, 12), nullptr);
	Drawn(25);
	EXPECT_FALSE(pxPlayer->m_pxGameCamera->m_axCameraShakes[0].IsActive()) << "before the stomp";
	Drawn(10);
	const Vand_CameraShake& rxShake = pxPlayer->m_pxGameCamera->m_axCameraShakes[0];
	ASSERT_TRUE(rxShake.IsActive());
	EXPECT_EQ(rxShake.m_uSourceGuid, kuEnemy);
	EXPECT_EQ(rxShake.m_fInitialAmplitude, 0.075f);
	EXPECT_EQ(rxShake.m_fDuration, 0.5f);
	EXPECT_EQ(rxShake.m_fMaxDist, 30.0f);
	EXPECT_FALSE(pxPlayer->m_pxGameCamera->m_axCameraShakes[1].IsActive()) << "one stomp";

	const u32 uEffects = Kelvo_PFX_System::s_xHandler.m_uNumEffects;
	rxEnemy.PlayHaloPFX();
	ASSERT_EQ(Kelvo_PFX_System::s_xHandler.m_uNumEffects, uEffects + 1);
	const auto* pxHalo = static_cast<const Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.m_ppxEffects[uEffects]);
	ASSERT_NE(pxHalo->m_pxTemplate, nullptr);
	EXPECT_EQ(pxHalo->m_pxTemplate, Kelvo_PFX_System::GetEffectTempByHash(kuHalo));
	EXPECT_EQ(pxHalo->m_usPFXFlags & ~Kelvo_PFX_Effect::kusEntityEffect, 15) << "the creation flags";
	Kelvo_Vector_3 xHead;
	ASSERT_TRUE(rxEnemy.GetModelAnimation()->GetBoneLocation(9, &xHead, nullptr, true));
	EXPECT_EQ(pxHalo->m_xPosition.y, xHead.y);
	EXPECT_LT(pxHalo->m_xPosition.y, rxEnemy.GetCurrentPosition().y - 0.5f) << "above the feet";
}

// A line sent to the server actor starts the twin's lip animation, which has gone 0.1 s after the
// line is over. An actor blocking makes its twin play entry 73 looping, one controller throughout.
TEST_F(Vand_ClientActorLevel, TheLipsMoveWhileTheLinePlaysAndABlockHolds)
{
	Load();
	Client_ActorLevel& rxEnemy = Twin(kuEnemy);
	Kelvo_Animation& rxModel = *rxEnemy.GetModelAnimation();
	SendRecord(kuEnemy, 0x8023, Kelvo_BE<u32>(Line("taunt")));
	Drawn(10);
	EXPECT_EQ(rxEnemy.m_uDialogueAnimHash, Hash("lips"));
	ASSERT_NE(rxModel.m_xControllerAnimationContainer.GetDataByHash(Hash("lips"), false), nullptr);
	Kelvo_Dialogue_System::StopAll();
	Drawn(1);
	EXPECT_EQ(rxEnemy.m_uDialogueAnimHash, 0u);
	EXPECT_NE(rxModel.m_xControllerAnimationContainer.GetDataByHash(Hash("lips"), false), nullptr) << "tweening out";
	Drawn(7);
	EXPECT_EQ(rxModel.m_xControllerAnimationContainer.GetDataByHash(Hash("lips"), false), nullptr);

	Actor& rxServer = Get(kuEnemy);
	rxServer.m_pxBrain = new Quor_Project_Brain(&rxServer);
	// The flag reaches the twin with the next frame's update; then one controller plays on.
	rxServer.SetIsBlocking(true);
	Drawn(2);
	const Kelvo_AnimationController_Animation* pxBlock = rxEnemy.GetCurrentAnimationController();
	ASSERT_NE(pxBlock, nullptr);
	EXPECT_EQ(pxBlock->m_uControllerHash, Hash("block"));
	for (int i = 0; i < 120; ++i)
	{
		rxServer.SetIsBlocking(true);
		Drawn(1);
		ASSERT_EQ(rxEnemy.GetCurrentAnimationController(), pxBlock) << "frame " << i;
	}
	EXPECT_TRUE(pxBlock->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING));
}
