// Physics objects end to end, in process over the real loader: a level file holding a floor and a
// ramp, a static-message block and physics objects of classification 7, made through a test row of the
// game's table by a class built as the game's class is. Frames of virtual time run the entity update,
// the physics step and the end-of-frame client updates; twins made through a test row of the game's
// client-creation table record what they receive.
#include "Tests/Support/Test_PrimaryController.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <cmath>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_AnimatedFragment.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Support/Test_NavGraph.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

namespace
{
typedef Kelvo_ServerEntity_PhysicalObject PO;
typedef Kelvo_Vector_3 V;
typedef Tool_PhysicalObjectWriter Writer_PhysicsObjectLevel;

constexpr u32 kuPhysicsObjectLevelShape = Kelvo_PhysicalObjectLevelTest::kuShape;
constexpr u32 kuLanding = 300, kuFalling = 301, kuStatic = 302, kuDoomed = 303, kuCarrier = 304, kuCarried = 305;
const u32 g_auDynamic[] = {kuLanding, kuFalling, kuDoomed};
const V g_xTeleportTo(5.0f, -4.0f, 5.0f);

std::vector<u8> Box(KELVO_PHYSICS_OBJECT_TYPE eKind, const V& xPosition, std::vector<Tool_EntityChunkWriter::Event> axEvents = {},
					u32 uSkin = 0)
{
	Writer_PhysicsObjectLevel::PhysicsBlock xBlock;
	xBlock.m_uType = eKind;
	Writer_PhysicsObjectLevel::Record xRecord;
	xRecord.m_afPosition[0] = xPosition.x;
	xRecord.m_afPosition[1] = xPosition.y;
	xRecord.m_afPosition[2] = xPosition.z;
	xRecord.m_uFileID = kuPhysicsObjectLevelShape;
	xRecord.m_uSkinID = uSkin;
	xRecord.m_uPhysicalObjectFlags = eKind == KELVO_PHYSICS_OBJECT_STATIC ? 0x2203 : 0x1;
	xRecord.m_axEvents = std::move(axEvents);
	return Writer_PhysicsObjectLevel::WritePhysicsObject(xBlock, 16, xRecord);
}

// A floor 20 m square at height 0 and a ramp beyond it; a block that hides box 301 and teleports it,
// and one that shows it again; three dynamic boxes (the last firing the first block when destroyed), a
// static one, and two skinned boxes, whose twins are animated.
std::vector<u8> Level_PhysicsObjectLevel(u32 uSkin)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
	xWorld.AddRamp(-10, 10, 10, 20, 0.0f, -3.0f);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	Kelvo_MsgData_PhysicalObject_Teleport xTeleport;
	xTeleport.m_xPosition.Set(g_xTeleportTo);
	xTeleport.m_xOrientation.Set(Kelvo_Quat(0, 0, 0, 1));
	const u8* pucTeleport = reinterpret_cast<const u8*>(&xTeleport);
	Tool_StaticMessageChunkWriter::Message xHide, xMove;
	xHide.m_usMsgID = 27;
	xHide.m_uSendTo = kuFalling;
	xMove.m_usMsgID = 135;
	xMove.m_uSendTo = kuFalling;
	xMove.m_aucData.assign(pucTeleport, pucTeleport + sizeof(xTeleport));
	Tool_StaticMessageChunkWriter::Message xShow = xHide;
	xShow.m_usMsgID = 28;
	Tool_StaticMessageChunkWriter::Write(xFile, 6, true, false, 0, {{xHide, xMove}, {xShow}});
	Tool_EntityChunkWriter::WriteEntity(xFile, kuLanding, 7, 0, Box(KELVO_PHYSICS_OBJECT_DYNAMIC, V(0, -3, 0)));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuFalling, 7, 0, Box(KELVO_PHYSICS_OBJECT_DYNAMIC, V(3, -5, 0)));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuStatic, 7, 0, Box(KELVO_PHYSICS_OBJECT_STATIC, V(-4, -0.5f, 0)));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuDoomed, 7, 0, Box(KELVO_PHYSICS_OBJECT_DYNAMIC, V(6, -2, -3), {{3, 0}}));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuCarrier, 7, 0, Box(KELVO_PHYSICS_OBJECT_DYNAMIC, V(-3, -1, -5), {}, uSkin));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuCarried, 7, 0, Box(KELVO_PHYSICS_OBJECT_DYNAMIC, V(3, -1, -5), {}, uSkin));
	return xFile.EndID().Data();
}

class Kelvo_PhysicsObjectLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_uSkin = AddRiggedSkin("crate", {0x1234});
		Kelvo_Animation_System::s_xHandler.GetSkinByHash(m_uSkin)->m_pxCollisionObject =
			new Kelvo_Collision_Box(Kelvo_PhysicalObjectTest_Object::s_xCube);
	}

	// One in-game frame: the entity update, the physics step, the end-of-frame client updates.
	static void Frame()
	{
		Host_TimeAdvance(HOST_TICKS_PER_FRAME);
		Kelvo_Timers::HandlePrimaryTimer();
		Kelvo_Entity_System::Update();
		Kelvo_Physics_System::Update();
		Kelvo_Network::Update();
		Kelvo_Network::EndOfFrameUpdate();
	}
	static PO& Object(u32 uGuid)
	{
		PO* pxObject = PO::FindEntity(uGuid);
		EXPECT_NE(pxObject, nullptr) << uGuid;
		return *pxObject;
	}
	static Kelvo_PhysicalObjectTest_Twin* Twin(u32 uGuid)
	{
		return dynamic_cast<Kelvo_PhysicalObjectTest_Twin*>(Kelvo_Entity_Client::s_xList.Find(uGuid));
	}
	static bool Asleep(u32 uGuid) { return Object(uGuid).m_pxDynamicObject->IsAsleep(); }
	// Runs frames until the boxes sleep; the frames taken, 0 when they never do.
	static u32 RunUntilAsleep(std::initializer_list<u32> auGuids)
	{
		for (u32 uFrame = 1; uFrame <= 600; ++uFrame)
		{
			Frame();
			bool bAll = true;
			for (u32 uGuid : auGuids)
				bAll &= Asleep(uGuid);
			if (bAll)
				return uFrame;
		}
		return 0;
	}

	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 7, &Kelvo_PhysicalObjectTest_PhysicsObject::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, 7, &Kelvo_PhysicalObjectTest_Twin::Create};
	u32 m_uSkin = 0;
};
} // namespace

TEST_F(Kelvo_PhysicsObjectLevel, BoxesFallSleepAnswerMessagesBlockLinksAndSurviveASave)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_PhysicsObjectLevel(m_uSkin)));
	for (u32 uGuid : {kuLanding, kuFalling, kuStatic, kuDoomed})
		EXPECT_EQ(Object(uGuid).GetClassification(), 7);
	EXPECT_EQ(Object(kuStatic).m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_STATIC);
	EXPECT_EQ(Twin(kuLanding), nullptr) << "twins come with the first client update";

	// The static box works out the connections it stands on and blocks them (its old list let go
	// first, as the game does).
	Test_NavGraph xGraph({{V(-6, 0, 0), {1}}, {V(-4, 0, 0), {0, 2}}, {V(-2, 0, 0), {1}}, {V(0, 0, 4), {}}});
	PO& rxStatic = Object(kuStatic);
	rxStatic.BlockLinks(false);
	PO::InitialiseWaypointLinkBlockCalculations(255);
	EXPECT_TRUE(rxStatic.CalculateWaypointLinkBlocks(true));
	PO::ShutdownWaypointLinkBlockCalculations();
	rxStatic.BlockLinks(true);
	const std::vector<Kelvo_AI_NavConnection_Index> axBlocked = {{0, 0}, {1, 0}, {1, 1}, {2, 0}};
	EXPECT_EQ(Test_NavGraph::Blocked(), axBlocked);

	// Boxes placed in a level sleep where they are until something moves them: a still push wakes
	// them. They fall, land and sleep; every frame each sends its twin a client update, the static box
	// one in all.
	for (u32 uGuid : g_auDynamic)
		Object(uGuid).SetLinVelocity(V(0, 0, 0));
	const u32 uFrames = RunUntilAsleep({kuLanding, kuFalling, kuDoomed});
	ASSERT_NE(uFrames, 0u) << "the boxes come to rest and sleep";
	EXPECT_GT(uFrames, 30u);
	for (u32 uGuid : g_auDynamic)
	{
		ASSERT_NE(Twin(uGuid), nullptr);
		EXPECT_EQ(Twin(uGuid)->Count(90), int(uFrames)) << uGuid;
		EXPECT_NEAR(Object(uGuid).GetPosition().y, -0.5f, 0.01f) << uGuid;
	}
	EXPECT_EQ(Twin(kuStatic)->Count(90), 1);
	const auto& rxLast = Twin(kuLanding)->Last().As<Kelvo_MsgData_PhysicsObject_ClientUpdate>();
	EXPECT_EQ(rxLast.m_xPosition.Get(), Object(kuLanding).GetPosition());

	// With only a server here, a ray from above hits the box before the floor and names it.
	Kelvo_Network::MessageHandler pfnClient = Kelvo_Network::s_pfnProject_ClientMessageHandler;
	Kelvo_Network::s_pfnProject_ClientMessageHandler = nullptr;
	Kelvo_LOS_InputData xRay;
	const V xAbove = Object(kuLanding).GetPosition() + V(0, -10, 0);
	xRay.Initialise(xAbove, V(0, 1, 0), 999, 50.0f);
	const Kelvo_LOS_OutputData xHit = *Kelvo_LOS::TestAgainstEverything(&xRay);
	Kelvo_Network::s_pfnProject_ClientMessageHandler = pfnClient;
	EXPECT_EQ(xHit.m_uHitEntity, kuLanding);
	EXPECT_NEAR(xHit.m_fDistanceToIntersection, 9.5f, 0.02f) << "the box's top, 0.5 above its centre";

	// Collisions off unblock the static box's connections; on again, they are blocked again.
	SendTo(30, kuStatic);
	EXPECT_TRUE(Test_NavGraph::Blocked().empty());
	SendTo(29, kuStatic);
	EXPECT_EQ(Test_NavGraph::Blocked(), axBlocked);

	// Destroying a box fires its destruction event, whose block hides box 301 and teleports it; the
	// destroyed box and its twin are gone after the entity update.
	SendTo(2, kuDoomed);
	EXPECT_NE(Object(kuFalling).m_uPhysicalObjectFlags & PO::kuFlagHidden, 0u);
	EXPECT_EQ(Object(kuFalling).GetPosition(), g_xTeleportTo);
	const std::vector<u16> ausTold = Twin(kuFalling)->IDs();
	EXPECT_EQ(std::vector<u16>(ausTold.end() - 2, ausTold.end()), (std::vector<u16>{27, 135}));
	Frame();
	EXPECT_EQ(PO::FindEntity(kuDoomed), nullptr);
	EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(kuDoomed), nullptr);
	EXPECT_EQ(Twin(kuDoomed), nullptr);
	EXPECT_EQ(Object(kuFalling).GetPosition(), g_xTeleportTo) << "a teleport leaves a sleeping body asleep";
	Object(kuFalling).SetLinVelocity(V(0, 0, 0));
	ASSERT_NE(RunUntilAsleep({kuFalling}), 0u) << "woken, the teleported box falls again";
	EXPECT_NEAR(Object(kuFalling).GetPosition().y, -0.5f, 0.01f);

	// Saved, reset and loaded: the places, flags and block lists come back, and the connections are
	// blocked once more.
	std::vector<V> axPlaces;
	std::vector<u32> auFlags;
	for (u32 uGuid : {kuLanding, kuFalling, kuStatic})
	{
		axPlaces.push_back(Object(uGuid).GetPosition());
		auFlags.push_back(Object(uGuid).m_uPhysicalObjectFlags);
	}
	Kelvo_StaticSaveBlock xSave(16384);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	EXPECT_EQ(PO::FindEntity(kuDoomed), nullptr);
	size_t i = 0;
	for (u32 uGuid : {kuLanding, kuFalling, kuStatic})
	{
		EXPECT_EQ(Object(uGuid).GetPosition(), axPlaces[i]) << uGuid;
		EXPECT_EQ(Object(uGuid).m_uPhysicalObjectFlags, auFlags[i]) << uGuid;
		++i;
	}
	EXPECT_EQ(Object(kuStatic).m_ucNumLinksToBlock, 4);
	EXPECT_EQ(Test_NavGraph::Blocked(), axBlocked);
	EXPECT_EQ(Test_NavGraph::BlockCount(1, 0), 1) << "the old box let go as the new one took hold";
	Frame();
	EXPECT_NE(Twin(kuLanding), nullptr) << "a twin again from the first client update";
}

namespace
{
typedef Kelvo_ClientEntity_PhysicalObject CPO;

CPO& ClientTwin(u32 uGuid)
{
	CPO* pxTwin = CPO::FindEntity(uGuid);
	EXPECT_NE(pxTwin, nullptr) << uGuid;
	return *pxTwin;
}

int RenderWalk()
{
	Kelvo_Entity_System::BeginRender();
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	return Kelvo_Entity_System::GetNumRenderableEntities();
}
} // namespace

// The same level with the game's kind of client twin: made by the first client update, following the
// bodies frame by frame, hidden and shown by static-message blocks, hung on another's animation and
// let go where it shows, dying with its destroyed sound and going with its server; and a fragment.
TEST_F(Kelvo_PhysicsObjectLevel, ClientTwinsFollowTheirServersFrameByFrame)
{
	Vand_Entity_System::s_xClientCreatorsFromUpdate.Set(7, &Kelvo_PhysicalObjectTest_ClientPhysicsObject::Create);
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_PhysicsObjectLevel(m_uSkin)));
	const u32 auMoving[] = {kuLanding, kuFalling, kuDoomed, kuCarrier, kuCarried};
	for (u32 uGuid : auMoving)
		Object(uGuid).SetLinVelocity(V(0, 0, 0));

	// Each frame every twin shows its body's place as its server sent it, and its velocity estimate is
	// the change since the last update over the server time between them.
	Frame();
	for (u32 uGuid : {kuLanding, kuFalling, kuStatic, kuDoomed, kuCarrier, kuCarried})
		EXPECT_EQ(ClientTwin(uGuid).GetClassification(), 7);
	V xLast = ClientTwin(kuLanding).GetCurrentPosition();
	f32 fLastTime = ClientTwin(kuLanding).GetLastReportedServerTimestamp();
	for (int i = 0; i < 20; ++i)
	{
		Frame();
		const CPO& rxTwin = ClientTwin(kuLanding);
		EXPECT_EQ(rxTwin.GetCurrentPosition(), Object(kuLanding).GetPosition());
		const f32 fTime = rxTwin.GetLastReportedServerTimestamp();
		V xVelocity;
		rxTwin.GetCurrentVelocity(xVelocity);
		EXPECT_NEAR(xVelocity.y, (rxTwin.GetCurrentPosition().y - xLast.y) / (fTime - fLastTime), 1e-3f);
		xLast = rxTwin.GetCurrentPosition();
		fLastTime = fTime;
	}
	EXPECT_GT(xLast.y, -3.0f + 0.5f) << "falling (down is +Y)";
	const CPO& rxStatic = ClientTwin(kuStatic);
	EXPECT_TRUE(rxStatic.m_bStaticDoneUpdate);
	EXPECT_EQ(rxStatic.GetCurrentPosition(), V(-4, -0.5f, 0)) << "placed once";
	EXPECT_TRUE(rxStatic.GetShapeInstance().IsShape());
	ASSERT_NE(RunUntilAsleep({kuLanding, kuFalling, kuDoomed, kuCarrier, kuCarried}), 0u);

	// Static-message blocks hide box 301 (and teleport it) and show it again: its twin leaves the
	// render walk and comes back.
	const int iDrawn = RenderWalk();
	EXPECT_EQ(iDrawn, 6);
	Kelvo_StaticMessage_System::s_xHandler.SendMessages(0, 999, 0.0f);
	EXPECT_EQ(RenderWalk(), iDrawn - 1);
	EXPECT_EQ(ClientTwin(kuFalling).GetCurrentPosition(), g_xTeleportTo);
	Kelvo_StaticMessage_System::s_xHandler.SendMessages(1, 999, 0.0f);
	EXPECT_EQ(RenderWalk(), iDrawn);

	// Box 305 hung on box 304's marker follows it, server and twin; let go, the server places it where
	// its twin showed it.
	Kelvo_MsgData_PhysicalObject_LinkToMarker xLink;
	xLink.m_uParentGuid = kuCarrier;
	xLink.m_uMarkerHashID = 0x1234;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(129, sizeof(xLink), 0, &xLink);
	pxMsg->To = kuCarried;
	Kelvo_Network::Send(pxMsg, true, true);
	EXPECT_EQ(ClientTwin(kuCarried).m_uParentGuid, kuCarrier);
	Object(kuCarrier).SetLinVelocity(V(0, -6, 2));
	for (int i = 0; i < 10; ++i)
	{
		Frame();
		RenderWalk();
	}
	// Each follows a frame behind at most (the server's update comes before the step, a twin may be
	// drawn before its parent).
	const V xCarrier = Object(kuCarrier).GetPosition();
	EXPECT_LT((Object(kuCarried).GetPosition() - xCarrier).Magnitude(), 0.2f) << "the server follows the parent";
	EXPECT_LT((ClientTwin(kuCarried).GetCurrentPosition() - xCarrier).Magnitude(), 0.2f) << "the twin too";
	EXPECT_GT((xCarrier - V(-3, -0.5f, -5)).Magnitude(), 0.5f) << "the parent moved";
	const V xShown = ClientTwin(kuCarried).GetShapeInstance().m_pxAnimation->m_xPosition;
	SendTo(133, kuCarried);
	EXPECT_EQ(Object(kuCarried).GetPosition(), xShown);
	EXPECT_EQ(ClientTwin(kuCarried).m_uParentGuid, 999u);

	// Health down to 0: the destroyed sound of the model once; message 2: the twin goes with its
	// server at the next update.
	Kelvo_ShapeSound_System::s_xHandler.AddShapeSounds({kuPhysicsObjectLevelShape, 0, 77});
	const Test_SoundRequests xSounds;
	Object(kuLanding).SetHealth(1.0f);
	Frame();
	Object(kuLanding).MakeDead();
	Frame();
	Frame();
	ASSERT_EQ(xSounds.m_axSounds.size(), 1u);
	EXPECT_EQ(xSounds.m_axSounds[0].m_uSoundID, 77u);
	EXPECT_EQ(xSounds.m_axSounds[0].m_xPosition, Object(kuLanding).GetPosition());
	SendTo(2, kuLanding);
	Frame();
	EXPECT_EQ(CPO::s_xList.Find(kuLanding), nullptr);
	EXPECT_EQ(PO::FindEntity(kuLanding), nullptr);

	// A fragment of a broken box fades over a second of game time once its animation has ended.
	Kelvo_Entity_AnimatedFragment* pxFragment =
		Kelvo_Entity_AnimatedFragment::Project_Create(m_uSkin, m_uSkin, V(0, -1, 0), Object(kuFalling).GetOrientation());
	ASSERT_NE(pxFragment, nullptr);
	Test_PrimaryController(pxFragment->m_xShapeInstance.m_pxAnimation->m_xPrimaryWrapper)->m_fParametricTimer = 1.0f;
	int iFrames = 0;
	auto Alive = [&] {
		return Kelvo_Entity_Renderable::s_xList.GetClassifiedList().FindIf(
				   [&](const Kelvo_Entity_Renderable& rx) { return &rx == pxFragment; }) != nullptr;
	};
	for (; Alive() && iFrames < 120; ++iFrames)
	{
		EXPECT_LE(pxFragment->m_xShapeInstance.m_fAlpha, 1.0f - f32(iFrames - 1) / 60.0f + 1e-4f);
		Frame();
	}
	EXPECT_NEAR(iFrames, 60, 1) << "a second of game time";
}
