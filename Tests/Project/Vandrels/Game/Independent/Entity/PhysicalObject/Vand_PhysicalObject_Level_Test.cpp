// The game's physical objects end to end, in process over the real loader: a level file from the
// writers holding a floor, static-message blocks and boxes of the game's kind (the physics block, then
// the game's record of version 17), made through a test row of the game's factory table, their twins
// through a test row of the client-creation table by their first client update. Frames of virtual time
// run the entity update, the physics step and the end-of-frame client updates.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <cstring>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest_Box.h"
#include "Tests/Support/Test_NavGraph.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

namespace
{
typedef Vand_PhysicalObjectTest_Box Box;
typedef Vand_ServerEntity_PhysicalObject SPO;
typedef Vand_ClientEntity_PhysicalObject CPO;
typedef Kelvo_Vector_3 V;
typedef Tool_PhysicalObjectWriter PhysicalObjectLevelWriter;
typedef Tool_StaticMessageChunkWriter::Message Message;
typedef std::vector<u16> Blocks;

constexpr u32 kuShape = Kelvo_PhysicalObjectLevelTest::kuShape;
constexpr u32 kuRecorder = 600;
// Guids of the boxes that Level_PhysicalObjectLevel writes. 600 is the recorder's and 406 goes to
// the extra box a test may hand in, so a new box needs a number other than these.
constexpr u32 kuTarget_PhysicalObjectLevel = 400, kuResistant = 401, kuPushed = 402, kuCarrier = 403, kuCarried = 404, kuBlocker = 405;
constexpr u32 kuMarker_PhysicalObjectLevel = 0x1234, kuEffect_PhysicalObjectLevel = 0xEFFEC7, kuSound = 0x50D;
// Blocks 0 to 2 and 6 damage boxes; 3 to 5 are the health events', each telling the recorder.
constexpr u16 kusEventBlocks = 3;

// The payload is the record's own memory, copied byte for byte, so its size and field order follow
// Vand_MsgData_DesignerDamage. The kill flag goes in beside the points: block 6 carries both, 1
// point and a kill.
std::vector<u8> DesignerDamage_PhysicalObjectLevel(f32 fDamage, u32 uType, bool bKill)
{
	Vand_MsgData_DesignerDamage xData;
	xData.m_fDamage = fDamage;
	xData.m_eType = uType;
	xData.m_uFlags = bKill ? Vand_MsgData_DesignerDamage::kuKill : 0u;
	const u8* pucBytes = reinterpret_cast<const u8*>(&xData);
	return std::vector<u8>(pucBytes, pucBytes + sizeof(xData));
}

// One message for a static-message block. The data stays empty for the messages to the recorder,
// where the ID alone tells which block fired.
Message To(u32 uGuid, u16 usMsgID, std::vector<u8> aucData = {})
{
	Message xMessage;
	xMessage.m_usMsgID = usMsgID;
	xMessage.m_uSendTo = uGuid;
	xMessage.m_aucData = std::move(aucData);
	return xMessage;
}

// What differs from box to box; BoxRecord fixes the rest. The boxes are filled in by position,
// here and in the tests, so a new field belongs at the end or every list has to change with it.
struct BoxData
{
	u32 m_uGuid;
	KELVO_PHYSICS_OBJECT_TYPE m_eKind;
	V m_xPosition;
	bool m_bDestructible;
	u32 m_uResistance;
	u32 m_uSkin;
	std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
};

// The entity body for one box: physics block, game record, engine record. The guid is not part of
// it; whoever calls WriteEntity gives the guid, so the same bytes could stand under another one.
std::vector<u8> BoxRecord(const BoxData& rxBox)
{
	PhysicalObjectLevelWriter::PhysicsBlock xBlock;
	xBlock.m_uType = rxBox.m_eKind;
	PhysicalObjectLevelWriter::Record xRecord;
	xRecord.m_afPosition[0] = rxBox.m_xPosition.x;
	xRecord.m_afPosition[1] = rxBox.m_xPosition.y;
	xRecord.m_afPosition[2] = rxBox.m_xPosition.z;
	// Equal to the initial health below, so each box starts at full health and its half lies at
	// 50.
	xRecord.m_fHealth = 100.0f;
	xRecord.m_uFileID = kuShape;
	xRecord.m_uSkinID = rxBox.m_uSkin;
	// The top bit makes the box destructible. Without it a blow still pushes but takes no health:
	// kuPushed keeps its 100 after a blow of 30 points.
	xRecord.m_uFlags = rxBox.m_bDestructible ? 0x80000000u : 0u;
	xRecord.m_uPhysicalObjectFlags = rxBox.m_eKind == KELVO_PHYSICS_OBJECT_STATIC ? 0x3 : 0x1;
	xRecord.m_axEvents = rxBox.m_axEvents;
	PhysicalObjectLevelWriter::GameRecord xGame;
	xGame.m_uFlags = Vand_ServerEntity_PhysicalObject::kuCanBePickedUpByHandOfZantor;
	xGame.m_uResistance = rxBox.m_uResistance;
	xGame.m_fInitialHealth = 100.0f;
	return PhysicalObjectLevelWriter::WriteGamePhysicsObject(xBlock, 17, xGame, 16, xRecord);
}

// A floor 20 m square at height 0; the blocks; the boxes, each 0.5 m above the floor (resting on it).
std::vector<u8> Level_PhysicalObjectLevel(u32 uSkin, const std::vector<u8>& aucExtraBox = {})
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	// Seven blocks of one message each, numbered by their place in this list. Blocks 3 to 5 send
	// 0x7000 plus their own number, which Fired takes off again, so inserting a block means
	// renumbering those IDs, the event rows below and the blocks named in the tests.
	Tool_StaticMessageChunkWriter::Write(
		xFile, 6, true, false, 0,
		{{To(kuTarget_PhysicalObjectLevel, 0x8024, DesignerDamage_PhysicalObjectLevel(40, VAND_DT_NORMAL, false))},
		 {To(kuTarget_PhysicalObjectLevel, 0x8024, DesignerDamage_PhysicalObjectLevel(10, VAND_DT_NORMAL, false))},
		 {To(kuResistant, 0x8024, DesignerDamage_PhysicalObjectLevel(10, VAND_DT_MOB, false))},
		 {To(kuRecorder, 0x7003)},
		 {To(kuRecorder, 0x7004)},
		 {To(kuRecorder, 0x7005)},
		 {To(kuResistant, 0x8024, DesignerDamage_PhysicalObjectLevel(1, VAND_DT_MOB, true))}});
	// Event and the block it fires. As the steps of the first test show, 10000 comes with each
	// damage message, even one the resistance takes whole; 10001 only when health is lost; 10070
	// once, when the health comes down to half.
	const std::vector<Tool_EntityChunkWriter::Event> axEvents = {{10000, 3}, {10001, 4}, {10070, 5}};
	// The places matter to the tests. The blocker stands on the navigation point at x -6, the
	// pushed box has free floor ahead of it along +X, and the carried box starts 3 m from its
	// carrier, so that finding it there later proves the link.
	const BoxData axBoxes[] = {
		{kuTarget_PhysicalObjectLevel, KELVO_PHYSICS_OBJECT_DYNAMIC, V(0, -0.5f, 0), true, 0, 0, axEvents},
		{kuResistant, KELVO_PHYSICS_OBJECT_DYNAMIC, V(3, -0.5f, 0), true, 0xFFFFFFFFu, 0, axEvents},
		{kuPushed, KELVO_PHYSICS_OBJECT_DYNAMIC, V(-3, -0.5f, 0), false, 0, 0, {}},
		{kuCarrier, KELVO_PHYSICS_OBJECT_DYNAMIC, V(0, -0.5f, 5), false, 0, uSkin, {}},
		{kuCarried, KELVO_PHYSICS_OBJECT_DYNAMIC, V(3, -0.5f, 5), false, 0, uSkin, {}},
		{kuBlocker, KELVO_PHYSICS_OBJECT_STATIC, V(-6, -0.5f, 0), false, 0x24, 0, {}},
	};
	for (const BoxData& rxBox : axBoxes)
		Tool_EntityChunkWriter::WriteEntity(xFile, rxBox.m_uGuid, Box::CLASSIFICATION, 0, BoxRecord(rxBox));
	// Written last, so a refused box can be seen to leave the ones before it standing.
	if (!aucExtraBox.empty())
		Tool_EntityChunkWriter::WriteEntity(xFile, 406, Box::CLASSIFICATION, 0, aucExtraBox);
	return xFile.EndID().Data();
}

// Loads the level over the engine's fixture, with the box class entered in both creation tables.
// The two rows are members, so they are in place before SetUp and any load, and still there while
// TearDown runs.
class Vand_PhysicalObjectLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_uSkin = AddRiggedSkin("crate", {kuMarker_PhysicalObjectLevel});
		// A copy of the shared static cube and not its address, so nothing done to the skin's
		// object reaches the cube other tests use.
		Kelvo_Animation_System::s_xHandler.GetSkinByHash(m_uSkin)->m_pxCollisionObject =
			new Kelvo_Collision_Box(Kelvo_PhysicalObjectTest_Object::s_xCube);
		// Started before the effect's template is added, and shut down only after the base
		// fixture's teardown, so whatever that takes down still finds the effect system running.
		Kelvo_PFX_System::Initialise();
		Test_AddEffectTemplate(kuEffect_PhysicalObjectLevel);
		// No pointer is kept: the blocks reach the recorder by its guid, and Fired reads what it
		// received from the test log.
		new Kelvo_EntityTest_Server(kuRecorder, 1);
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_PFX_System::Shutdown();
	}

	// One in-game frame, then the models posed as a camera that sees everything draws them.
	static void Frame()
	{
		RunFrame(HOST_TICKS_PER_FRAME);
		Kelvo_Entity_System::BeginRender();
		Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	}
	static SPO& Object(u32 uGuid)
	{
		SPO* pxObject = SPO::FindEntity(uGuid);
		EXPECT_NE(pxObject, nullptr) << uGuid;
		return *pxObject;
	}
	// Null until a client update has made the twin, so a test runs a Frame before it asks.
	static CPO* Twin(u32 uGuid) { return CPO::FindEntity(uGuid); }
	// The health-event blocks fired since the last Clear, in order.
	static Blocks Fired()
	{
		Blocks ausFired;
		for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
			if (rxEvent.m_cWhat == 'M' && rxEvent.m_uGuid == kuRecorder)
				ausFired.push_back(u16(rxEvent.m_usMsgID - 0x7000));
		return ausFired;
	}
	// Clearing the log first leaves Fired with only what this block set off. The damage and the
	// events it causes are handled within the call: the tests read health and log straight after
	// it, with no frame between.
	static void FireBlock(u16 usBlock)
	{
		Clear();
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(usBlock, 999, 0.0f);
	}
	// Sends the record's raw bytes as the payload, so T has to be a plain struct laid out as the
	// receiver reads it. The receiver must be set before Send.
	template <class T> static void SendRecord(u32 uTo, u16 usMsgID, const T& rxRecord)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, sizeof(T), 0, &rxRecord);
		pxMsg->To = uTo;
		Kelvo_Network::Send(pxMsg, true, true);
	}

	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, Box::CLASSIFICATION, &Box::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Box::CLASSIFICATION, &Vand_PhysicalObjectTest_BoxTwin::Create};
	u32 m_uSkin = 0;
};
} // namespace

// Each step makes a round trip: a block sends designer damage to a box, the box's event table
// fires further blocks, and those tell the recorder.
TEST_F(Vand_PhysicalObjectLevel, DesignersDamageFiresHealthEventsOnceAndKills)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_PhysicalObjectLevel(m_uSkin)));
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	for (u32 uGuid : {kuTarget_PhysicalObjectLevel, kuResistant, kuPushed, kuCarrier, kuCarried, kuBlocker})
		EXPECT_EQ(Object(uGuid).GetClassification(), Box::CLASSIFICATION) << uGuid;
	EXPECT_EQ(Object(kuTarget_PhysicalObjectLevel).m_fInitialHealth, 100.0f);
	EXPECT_EQ(Object(kuResistant).m_uResistance, 0xFFFFFFFFu);

	// 100 to 60, to 50 (half the full health: 10070), to 40 (not again).
	const struct
	{
		u16 m_usBlock;
		u32 m_uGuid;
		f32 m_fHealth;
		Blocks m_ausFired;
	} axSteps[] = {
		{0, kuTarget_PhysicalObjectLevel, 60, {3, 4}},
		{1, kuTarget_PhysicalObjectLevel, 50, {3, 4, 5}},
		{1, kuTarget_PhysicalObjectLevel, 40, {3, 4}},
		{2, kuResistant, 100, {3}},
		{6, kuResistant, 0, {3, 4, 5}},
	};
	// The steps build on each other, so their order counts: 100 - 40 = 60, then 50, then 40. The
	// resistant box loses nothing to 10 points, yet the kill takes it from 100 to 0 and past half
	// in one step, which fires all three events.
	for (const auto& rxStep : axSteps)
	{
		FireBlock(rxStep.m_usBlock);
		EXPECT_EQ(Object(rxStep.m_uGuid).m_fHealth, rxStep.m_fHealth) << "block " << rxStep.m_usBlock;
		EXPECT_EQ(Fired(), rxStep.m_ausFired) << "block " << rxStep.m_usBlock;
	}

	// The twins come with the first client update, with the box's model and its resistance.
	Frame();
	ASSERT_NE(Twin(kuResistant), nullptr);
	EXPECT_EQ(Twin(kuResistant)->GetClassification(), Box::CLASSIFICATION);
	EXPECT_EQ(Twin(kuResistant)->m_uResistance, 0xFFFFFFFFu);
	// The damage was done before the first frame, so the update that makes the twin already
	// carries the health left by it.
	EXPECT_EQ(Twin(kuResistant)->m_fHealth, 0.0f);
	EXPECT_EQ(Twin(kuTarget_PhysicalObjectLevel)->m_fHealth, 40.0f);
	EXPECT_EQ(Twin(kuTarget_PhysicalObjectLevel)->GetShapeInstance().GetShapeOrSkinHashID(), kuShape);
}

TEST_F(Vand_PhysicalObjectLevel, ARecordRunningPastItsBodyIsRefused)
{
	BoxData xBad{406, KELVO_PHYSICS_OBJECT_DYNAMIC, V(6, -0.5f, 6), false, 0, 0, {}};
	std::vector<u8> aucBad = BoxRecord(xBad);
	// Two bytes short, the body ends before the record does. The cut comes before WriteEntity
	// wraps the bytes, so only this entity is bad and the load as a whole still succeeds.
	aucBad.erase(aucBad.end() - 2, aucBad.end());
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_PhysicalObjectLevel(m_uSkin, aucBad)));
	EXPECT_EQ(SPO::FindEntity(406), nullptr);
	// Looked for among all server entities too, so that no half-made object is left under the
	// guid.
	EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(406), nullptr);
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 406, classification 0x803f refused"), std::string::npos) << m_xWorld.LoadLog();
	EXPECT_NE(SPO::FindEntity(kuBlocker), nullptr) << "the rest of the level stands";
}

TEST_F(Vand_PhysicalObjectLevel, PushesHidesLinksEffectsAndSounds)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_PhysicalObjectLevel(m_uSkin)));
	Frame();

	// A pushing blow along +X (30 points: 4.5 m/s) moves the box that way; it comes to rest further on.
	const Vand_Msg_Damage xBlow{{1.0f, 0.0f, 0.0f}, Vand_Msg_Damage::kuPush, 30.0f, VAND_DT_NORMAL, 999u, 0, 0u,
								{0.0f, 0.0f, 0.0f}};
	SendRecord(kuPushed, 0x8040, xBlow);
	// 120 frames are 2 s, time enough to slide and stop. The bound below is loose on purpose of
	// direction: 0.5 m from -3 is -2.5.
	for (int i = 0; i < 120; ++i)
		Frame();
	const V xPushedTo = Object(kuPushed).GetPosition();
	EXPECT_GT(xPushedTo.x, -3.0f + 0.5f) << "pushed along +X";
	EXPECT_NEAR(xPushedTo.y, -0.5f, 0.01f) << "on the floor";
	EXPECT_NEAR(xPushedTo.z, 0.0f, 0.01f);
	EXPECT_EQ(Object(kuPushed).m_fHealth, 100.0f) << "not destructible";

	// Hidden, its collisions go; shown, they come back.
	SendTo(27, kuPushed);
	EXPECT_TRUE(Object(kuPushed).m_pxDynamicObject->IsIgnore());
	SendTo(28, kuPushed);
	EXPECT_FALSE(Object(kuPushed).m_pxDynamicObject->IsIgnore());

	// Linked to the carrier's marker, the carried box follows it as its twin shows it; an effect
	// attached at the carrier's marker follows it too.
	Kelvo_MsgData_PhysicalObject_LinkToMarker xLink;
	xLink.m_uParentGuid = kuCarrier;
	xLink.m_uMarkerHashID = kuMarker_PhysicalObjectLevel;
	SendRecord(kuCarried, 0x8014, xLink);
	// Checked with no frame run since the message, so the link has to reach the twin as the
	// message is handled.
	ASSERT_EQ(Twin(kuCarried)->m_uParentGuid, kuCarrier);
	Vand_MsgData_PlayPFX xEffect;
	xEffect.m_uPFXHashID = kuEffect_PhysicalObjectLevel;
	xEffect.m_uMarkerHashID = kuMarker_PhysicalObjectLevel;
	xEffect.m_uFlags = Vand_MsgData_PlayPFX::kuAttach;
	SendRecord(kuCarrier, 0x8022, xEffect);
	// Up is -Y, so this throws the carrier up at 6 m/s and along +Z at 2. In 12 frames, a fifth of
	// a second, that is about 1.2 m up before gravity takes its share, and 0.4 m along.
	Object(kuCarrier).SetLinVelocity(V(0, -6, 2));
	for (int i = 0; i < 12; ++i)
		Frame();
	const V xCarrier = Object(kuCarrier).GetPosition();
	EXPECT_GT((xCarrier - V(0, -0.5f, 5)).Magnitude(), 0.5f) << "the carrier moved";
	// At about 6.3 m/s a frame is worth some 0.1 m, so 0.2 m allows the lag of one frame and
	// little more.
	EXPECT_LT((Object(kuCarried).GetPosition() - xCarrier).Magnitude(), 0.2f) << "a frame behind at most";
	const Kelvo_PFX_Entity_Effect* pxEffect = Kelvo_PFX_System::s_xHandler.GetEntityEffect(1);
	ASSERT_NE(pxEffect, nullptr);
	EXPECT_LT((pxEffect->m_xPosition - xCarrier).Magnitude(), 0.2f) << "the effect at the marker";
	EXPECT_EQ(pxEffect->m_usPFXFlags, 0x100F);

	// A sound event reaches the sound requests once, where the twin is.
	Test_SoundRequests xSounds;
	xSounds.m_xEvents = {{kuSound, false}};
	Object(kuTarget_PhysicalObjectLevel).PlaySoundEventOnClients(kuSound);
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, kuSound);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_xPosition, Twin(kuTarget_PhysicalObjectLevel)->GetCurrentPosition());
}

TEST_F(Vand_PhysicalObjectLevel, BlocksNavigationLinksAndKeepsItsFieldsThroughASave)
{
	// Points 0, 1 and 2 form a chain along X and point 3 stands alone. The graph has to exist
	// before the level loads, because the blocker's waypoint is looked at during the load.
	Test_NavGraph xGraph({{V(-8, 0, 0), {1}}, {V(-6, 0, 0), {0, 2}}, {V(-4, 0, 0), {1}}, {V(0, 0, 8), {}}});
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_PhysicalObjectLevel(m_uSkin)));
	SendTo(0x8010, kuBlocker);
	// Pairs of point and link. The blocker stands on point 1, so both of its links are blocked and
	// so are the links to it from 0 and 2: four in all, the number the box is later asked for.
	const std::vector<Kelvo_AI_NavConnection_Index> axBlocked = {{0, 0}, {1, 0}, {1, 1}, {2, 0}};
	EXPECT_EQ(Test_NavGraph::Blocked(), axBlocked);

	// Changed in play, then saved and loaded: the game's fields come back with the boxes.
	FireBlock(0);
	// These values differ from the level's (resistance 0, full health 100), so boxes merely made
	// again from level data would fail the checks.
	Object(kuPushed).m_uAllVandPhysicalObjectFlags = SPO::kuIsSpecialObjectForCollisions | 0x5;
	Object(kuPushed).m_uResistance = 0x81;
	Object(kuPushed).m_fInitialHealth = 250.0f;
	Kelvo_StaticSaveBlock xSave(16384);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	// Looked up again after the load, which replaces the boxes; a reference taken before it would
	// point at the old one.
	const SPO& rxPushed = Object(kuPushed);
	EXPECT_EQ(rxPushed.m_uAllVandPhysicalObjectFlags, SPO::kuIsSpecialObjectForCollisions | 0x5);
	EXPECT_EQ(rxPushed.m_uResistance, 0x81u);
	EXPECT_EQ(rxPushed.m_fInitialHealth, 250.0f);
	// The flag was written straight into the field above, which does not touch the body, so the
	// body's bit shows that loading applies the flag.
	EXPECT_EQ(rxPushed.m_pxDynamicObject->GetFlagsOfPolysToIgnore() & SPO::kusSpecialCollisionsPolyFlag,
			  SPO::kusSpecialCollisionsPolyFlag);
	EXPECT_EQ(Object(kuTarget_PhysicalObjectLevel).m_fHealth, 60.0f);
	EXPECT_EQ(Object(kuBlocker).m_uResistance, 0x24u);
	EXPECT_EQ(Object(kuBlocker).m_ucNumLinksToBlock, 4);
	EXPECT_EQ(Test_NavGraph::Blocked(), axBlocked) << "blocked again by the box loaded";
	// Blocks on a link are counted. Had the old box kept its hold when the loaded one blocked the
	// link, this would be 2.
	EXPECT_EQ(Test_NavGraph::BlockCount(1, 0), 1) << "the old box let go";
	const u16 usCutOff = Kelvo_AI_Navigation_System::s_xHandler.m_pxWaypointStorage[1].m_usFlags;
	EXPECT_NE(usCutOff & Quor_Project_Route_Manager::kusWaypointFlagBlocked, 0) << "its waypoint looked at as it loaded";
}
