// A lift end to end, in process over the real loader: a level file with a floor, lift nodes A, B (a
// stop), C and LiftLevelD 4 m apart along x, each with an arrival block, the lift splines A-B (the default
// speed curve over 4 s), B-C (a speed curve of two samples) and C-LiftLevelD (an integrated curve), a time
// trigger that starts the lift after a second, and the lift, made through a test row for its class by
// a class laid out as the game's lift (its version word, the lift block, the physical object's
// record) and saved in stream form; its twin comes through a test row of the client-creation table.
// Frames of 1/16 s run the in-game frame's steps.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <map>
#include <string>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/LiftNode/Kelvo_ServerNode_LiftNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/LiftSpline/Kelvo_ServerNode_LiftSpline.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_Lift.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Lift.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_NodeWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Tool_NodeWriter NodeWriter;
typedef Kelvo_Vector_3 V;
typedef Kelvo_ServerEntity_Lift Lift;
typedef Kelvo_ServerNode_LiftSpline LiftSpline;

constexpr u32 kuLiftLevelShape = Kelvo_PhysicalObjectLevelTest::kuShape;
constexpr u32 kuRecorder_LiftLevel = 900, kuLift = 800, kuTimer = 801, kuRider = 802;
constexpr u32 A = 701, B = 702, C = 703, LiftLevelD = 704, AB = 711, BC = 712, CD = 713;
constexpr f32 kfHeight = -2.0f; // 2 m above the floor (down is +Y)

// The game's kind of lift: its version word, the lift block, then the physical object's record, in
// level data and in saves alike.
class Kelvo_LiftLevel_Lift : public Kelvo_ServerEntity_Lift
{
public:
	explicit Kelvo_LiftLevel_Lift(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1) {}
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxLift = new Kelvo_LiftLevel_Lift(rxData.GetGuid());
		pxLift->ReadFromChunkStream(rxData.Stream());
		return pxLift;
	}
	bool IsFilledFromChunkBuffer() const override { return false; }
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override
	{
		u32 uVersion = 0;
		rxStream >> uVersion;
		Kelvo_ServerEntity_Lift::ReadFromChunkStream(rxStream);
		if (!rxStream.HasReadFailed())
			Kelvo_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream);
	}
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override
	{
		rxStream << u32(0);
		Kelvo_ServerEntity_Lift::WriteToChunkStream(rxStream);
		Kelvo_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		return Kelvo_ServerEntity_Lift::HandleMessage(pxMsg) || Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
	void Update() override
	{
		Kelvo_ServerEntity_Lift::Update();
		Kelvo_ServerEntity_PhysicalObject::Update();
	}
};

class Kelvo_LiftLevel_Twin : public Kelvo_ClientEntity_Lift
{
public:
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg)
	{
		auto* pxTwin = new Kelvo_LiftLevel_Twin;
		pxTwin->HandleMessage(pxMsg);
		pxTwin->InitialiseShapePositionAndOrientation();
		return pxTwin;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		return Kelvo_ClientEntity_Lift::HandleMessage(pxMsg) || Kelvo_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
	}
};

std::vector<u8> Word_LiftLevel(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }

// A straight lift spline from node index i to i + 1 (4 m), 4 s long, with the speed curve's block.
std::vector<u8> SplineRecord(int i, u32 uSource, u32 uTarget, const NodeWriter::Bytes& aucGraph, u32 uFlags)
{
	NodeWriter::LiftSpline xSpline;
	xSpline.m_xSpline.m_uSourceNode = uSource;
	xSpline.m_xSpline.m_uTargetNode = uTarget;
	xSpline.m_xSpline.m_iCount = 4;
	xSpline.m_xSpline.m_afOrientations = {0, 0, 0, 1, 0, 0, 0, 1};
	for (int k = -1; k <= 2; ++k)
		xSpline.m_xSpline.m_afPoints.insert(xSpline.m_xSpline.m_afPoints.end(), {4.0f * f32(i + k), kfHeight, 0.0f});
	xSpline.m_xSpline.m_afDistances = {0.0f, 4.0f, 8.0f};
	xSpline.m_aucGraph = aucGraph;
	xSpline.m_uFlags = uFlags;
	xSpline.m_fTotalTime = 4.0f;
	return NodeWriter::LiftSplineRecord(xSpline);
}

std::vector<u8> NodeRecord(int i, std::vector<u32> auSplines, bool bStop)
{
	NodeWriter::Node xNode;
	xNode.m_afPosition[0] = 4.0f * f32(i);
	xNode.m_afPosition[1] = kfHeight;
	xNode.m_auSplines = std::move(auSplines);
	xNode.m_axEvents = {{Kelvo_ServerNode_LiftNode::kiEventArrival, u16(i)}};
	const f32 afAngles[3] = {0, 0, 0};
	return NodeWriter::LiftNodeRecord(0, xNode, afAngles, bStop ? Kelvo_ServerNode_LiftNode::kuFlagStopHere : 0);
}

// The game's lift record: version 0, the lift block, the physical object's record (at the height,
// the cube's shape).
std::vector<u8> LiftRecord(const NodeWriter::LiftBlock& rxBlock)
{
	const NodeWriter::Bytes aucBlock = NodeWriter::LiftBlockRecord(rxBlock);
	Tool_ChunkWriter xLift;
	xLift.U32(0).Bytes(aucBlock.data(), u32(aucBlock.size()));
	Tool_PhysicalObjectWriter::Record xRecord;
	xRecord.m_afPosition[1] = kfHeight;
	xRecord.m_uFileID = kuLiftLevelShape;
	xRecord.m_uPhysicalObjectFlags = 0x1;
	const std::vector<u8> aucRecord = Tool_PhysicalObjectWriter::WriteRecord(16, xRecord);
	xLift.Bytes(aucRecord.data(), u32(aucRecord.size()));
	const std::vector<u8> aucLift = xLift.Data();
	return std::vector<u8>(aucLift.begin() + 8, aucLift.end());
}

std::vector<u8> Level_LiftLevel()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 25, -10, 10, 0.0f);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	// Blocks 0 to 3: the arrival at A to LiftLevelD, each logging its node's index; block 4 starts the lift.
	std::vector<Tool_StaticMessageChunkWriter::Block> axBlocks(5);
	for (u32 i = 0; i < 4; ++i)
	{
		Tool_StaticMessageChunkWriter::Message xLog;
		xLog.m_usMsgID = 200;
		xLog.m_uSendTo = kuRecorder_LiftLevel;
		xLog.m_aucData = Word_LiftLevel(i);
		axBlocks[i].push_back(xLog);
	}
	Tool_StaticMessageChunkWriter::Message xStart;
	xStart.m_usMsgID = Lift::MSG_START;
	xStart.m_uSendTo = kuLift;
	axBlocks[4].push_back(xStart);
	Tool_StaticMessageChunkWriter::Write(xFile, 6, true, false, 0, axBlocks);

	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	Tool_EntityChunkWriter::WriteEntity(xFile, A, 63, uNoClient, NodeRecord(0, {AB}, false));
	Tool_EntityChunkWriter::WriteEntity(xFile, B, 63, uNoClient, NodeRecord(1, {AB, BC}, true));
	Tool_EntityChunkWriter::WriteEntity(xFile, C, 63, uNoClient, NodeRecord(2, {BC, CD}, false));
	Tool_EntityChunkWriter::WriteEntity(xFile, LiftLevelD, 63, uNoClient, NodeRecord(3, {CD}, false));
	Tool_EntityChunkWriter::WriteEntity(xFile, AB, 64, uNoClient, SplineRecord(0, A, B, NodeWriter::GraphBlock(10003, {1.75f}), 0));
	Tool_EntityChunkWriter::WriteEntity(xFile, BC, 64, uNoClient, SplineRecord(1, B, C, NodeWriter::GraphBlock(10003, {0.5f, 1.5f}), 0));
	Tool_EntityChunkWriter::WriteEntity(xFile, CD, 64, uNoClient,
										SplineRecord(2, C, LiftLevelD, NodeWriter::GraphBlock(10003, {0.0f, 1.0f}), LiftSpline::kuFlagIntegratedGraph));

	Tool_TriggerWriter::Time xTime;
	xTime.m_fTime = xTime.m_fRemaining = 1.0f;
	Tool_EntityChunkWriter::WriteEntity(
		xFile, kuTimer, 1, uNoClient,
		Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, true),
								  Tool_TriggerWriter::TriggerPart(4, {0xFFFF, 0xFFFF, 4, 0xFFFF, 0xFFFF}),
								  Tool_TriggerWriter::TimePart(xTime)}));

	// A box resting on the lift's deck at A (the deck's top is 0.5 above the lift's centre).
	Tool_PhysicalObjectWriter::PhysicsBlock xBoxBlock;
	xBoxBlock.m_uType = KELVO_PHYSICS_OBJECT_DYNAMIC;
	Tool_PhysicalObjectWriter::Record xBox;
	xBox.m_afPosition[1] = kfHeight - 1.0f;
	xBox.m_uFileID = kuLiftLevelShape;
	xBox.m_uPhysicalObjectFlags = 0x1;
	std::vector<u8> aucBox = Tool_PhysicalObjectWriter::WritePhysicsBlock(xBoxBlock);
	const std::vector<u8> aucBoxRecord = Tool_PhysicalObjectWriter::WriteRecord(16, xBox);
	aucBox.insert(aucBox.end(), aucBoxRecord.begin(), aucBoxRecord.end());
	Tool_EntityChunkWriter::WriteEntity(xFile, kuRider, 7, 0, aucBox);

	NodeWriter::LiftBlock xBlock;
	xBlock.m_uSpline = AB;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuLift, Lift::CLASSIFICATION, 0, LiftRecord(xBlock));
	return xFile.EndID().Data();
}

class Kelvo_LiftLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void MakeRecorder()
	{
		auto* pxRecorder = new Kelvo_EntityTest_Server(kuRecorder_LiftLevel, 0x8036);
		pxRecorder->m_fnOnMessage = [this](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
			if (pxMsg->GetMsgID() == 200 && pxMsg->GetDataSize() == 4)
				m_axArrivals.push_back(std::to_string(m_iFrame) + ":" +
									   char('A' + Kelvo_Endian::Load<u32>(pxMsg->GetData())));
		};
	}
	// One in-game frame of 1/16 s, then the test's own messages for the frame.
	void Frame()
	{
		++m_iFrame;
		RunFrame(HOST_TICKS_PER_FRAME * 60 / 16);
		if (m_iFrame == 90 || m_iFrame == 370)
			SendTo(Lift::MSG_START, kuLift);
		if (m_iFrame == 230)
		{
			Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Lift::MSG_GOTO_NODE, 8, 0, nullptr);
			const std::vector<u8> aucPayload = {0, 0, 0, 0, 0, 0, u8(A >> 8), u8(A)};
			std::memcpy(pxMsg->GetData(), aucPayload.data(), 8);
			pxMsg->To = kuLift;
			pxMsg->From = 999;
			Kelvo_Network::Send(pxMsg, true, true);
		}
	}
	static Lift& TheLift()
	{
		auto* pxLift = dynamic_cast<Lift*>(Kelvo_Entity_Server::s_xList.Find(kuLift));
		EXPECT_NE(pxLift, nullptr);
		return *pxLift;
	}
	// Where the lift's spline puts it for its progress.
	static V Expected(const Lift& rxLift)
	{
		const LiftSpline* pxSpline = LiftSpline::FindLiftSpline(rxLift.m_uSpline);
		V xPosition(0, 0, 0);
		if (pxSpline)
			pxSpline->GetPositionFromTime(rxLift.m_fProgress * pxSpline->m_fTotalTimeRequired, xPosition, nullptr);
		return xPosition;
	}

	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, Lift::CLASSIFICATION, &Kelvo_LiftLevel_Lift::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Lift::CLASSIFICATION, &Kelvo_LiftLevel_Twin::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xBoxRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 7, &Kelvo_PhysicalObjectTest_PhysicsObject::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xBoxTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, 7, &Kelvo_PhysicalObjectTest_ClientPhysicsObject::Create};
	int m_iFrame = 0;
	std::vector<std::string> m_axArrivals;
};
} // namespace

TEST_F(Kelvo_LiftLevel, ALiftTravelsItsTrackStopsAndResumesAfterASave)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_LiftLevel())) << m_xWorld.LoadLog();
	ASSERT_EQ(TheLift().m_uSpline, AB) << m_xWorld.LoadLog();
	EXPECT_EQ(TheLift().GetPosition(), V(0, kfHeight, 0));
	MakeRecorder();
	Kelvo_Timers::Initialise();
	Kelvo_ServerEntity_PhysicalObject* pxRider = Kelvo_ServerEntity_PhysicalObject::FindEntity(kuRider);
	ASSERT_NE(pxRider, nullptr);
	pxRider->SetLinVelocity(V(0, 0, 0)); // bodies are made asleep

	// The run: started by the time trigger in frame 16; at B (a stop) in frame 80; off again at 90;
	// C passed in 155, LiftLevelD, the end of the line, in 219; sent back to A at 230, it stops at B (359),
	// which clears the request; started again at 370, it reaches A in 435. Saved at frame 120.
	Kelvo_StaticSaveBlock xSave(65536);
	std::map<int, V> axPoses;
	while (m_iFrame < 440)
	{
		Frame();
		Lift& rxLift = TheLift();
		EXPECT_EQ(rxLift.GetPosition(), Expected(rxLift)) << "frame " << m_iFrame;
		axPoses[m_iFrame] = rxLift.GetPosition();
		const Kelvo_ClientEntity_PhysicalObject* pxTwin = Kelvo_ClientEntity_PhysicalObject::FindEntity(kuLift);
		ASSERT_NE(pxTwin, nullptr) << m_iFrame;
		EXPECT_EQ(pxTwin->GetCurrentPosition(), rxLift.GetPosition()) << "the twin shows the lift, frame " << m_iFrame;
		if (m_iFrame == 15)
		{
			EXPECT_FALSE(rxLift.HasFlag(Lift::kuFlagRunning));
		}
		if (m_iFrame == 16)
		{
			EXPECT_GT(rxLift.GetPosition().x, 0.0f) << "started by the time trigger's block";
		}
		if (m_iFrame == 85)
		{
			const V xRider = Kelvo_ServerEntity_PhysicalObject::FindEntity(kuRider)->GetPosition();
			EXPECT_NEAR(xRider.x, 4.0f, 0.25f) << "the box rode the deck to B";
			EXPECT_NEAR(xRider.y, kfHeight - 1.0f, 0.05f) << "on the deck";
		}
		if (m_iFrame == 85 || m_iFrame == 360)
		{
			EXPECT_FALSE(rxLift.HasFlag(Lift::kuFlagRunning)) << m_iFrame;
			EXPECT_EQ(rxLift.GetPosition(), V(4, kfHeight, 0)) << "at B, frame " << m_iFrame;
			EXPECT_EQ(rxLift.m_uGotoNodeGuid, 999u);
		}
		if (m_iFrame == 225)
		{
			EXPECT_EQ(rxLift.GetPosition(), V(12, kfHeight, 0)) << "at D";
		}
		if (m_iFrame == 120)
		{
			ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
		}
	}
	EXPECT_EQ(TheLift().GetPosition(), V(0, kfHeight, 0)) << "back at A";
	EXPECT_FALSE(TheLift().HasFlag(Lift::kuFlagRunning));
	const std::vector<std::string> axArrivals = {"80:B", "91:B", "155:C", "219:D", "295:C", "359:B", "371:B", "435:A"};
	EXPECT_EQ(m_axArrivals, axArrivals);

	// Message 4 hides the lift, its twin with it, and its body is ignored; 3 brings it back.
	SendTo(4, kuLift);
	Frame();
	EXPECT_NE(TheLift().m_uPhysicalObjectFlags & Lift::kuFlagHidden, 0u);
	EXPECT_TRUE(TheLift().m_pxDynamicObject->IsIgnore());
	EXPECT_TRUE(Kelvo_ClientEntity_PhysicalObject::FindEntity(kuLift)->IsInvisible());
	SendTo(3, kuLift);
	Frame();
	EXPECT_FALSE(TheLift().m_pxDynamicObject->IsIgnore());
	EXPECT_FALSE(Kelvo_ClientEntity_PhysicalObject::FindEntity(kuLift)->IsInvisible());

	// Loaded from the save of frame 120 (on B-C), the same poses frame by frame and the same arrivals.
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	MakeRecorder();
	m_axArrivals.clear();
	m_iFrame = 120;
	EXPECT_EQ(TheLift().m_uSpline, BC);
	while (m_iFrame < 440)
	{
		Frame();
		EXPECT_EQ(TheLift().GetPosition(), axPoses[m_iFrame]) << "frame " << m_iFrame;
	}
	EXPECT_EQ(m_axArrivals, std::vector<std::string>(axArrivals.begin() + 2, axArrivals.end()));

	// With collide-static and pause-on-collide, a static box in the way at x = 2 holds the lift short
	// of it, still running, until the box is removed; then it goes on to B.
	auto* pxBlock = new Kelvo_PhysicalObjectTest_Object;
	pxBlock->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(2.0f, kfHeight, 0.0f));
	Kelvo_Message* pxOptions = Kelvo_Network::CreateMessage(Lift::MSG_SET_OPTIONS, 4, 0, nullptr);
	const std::vector<u8> aucOptions = Word_LiftLevel(0x22000000u); // collide with static bodies, pause
	std::memcpy(pxOptions->GetData(), aucOptions.data(), 4);
	pxOptions->To = kuLift;
	pxOptions->From = 999;
	Kelvo_Network::Send(pxOptions, true, true);
	SendTo(Lift::MSG_REVERSE, kuLift);
	SendTo(Lift::MSG_START, kuLift);
	for (int i = 0; i < 40; ++i)
		Frame();
	EXPECT_TRUE(TheLift().HasFlag(Lift::kuFlagRunning)) << "waiting";
	EXPECT_GT(TheLift().GetPosition().x, 0.8f);
	EXPECT_LT(TheLift().GetPosition().x + 0.5f, 1.5f) << "short of the box";
	const V xHeld = TheLift().GetPosition();
	Frame();
	EXPECT_EQ(TheLift().GetPosition(), xHeld);
	delete pxBlock;
	m_axArrivals.clear();
	for (int i = 0; i < 70; ++i)
		Frame();
	EXPECT_EQ(TheLift().GetPosition(), V(4, kfHeight, 0)) << "at B";
	EXPECT_FALSE(TheLift().HasFlag(Lift::kuFlagRunning));
	ASSERT_EQ(m_axArrivals.size(), 1u);
	EXPECT_EQ(m_axArrivals[0].back(), 'B');
}

// A lift record that ends early, or whose collision proxy is not 0 to 3, is refused by the factory
// with its line.
TEST_F(Kelvo_LiftLevel, BadLiftRecordsAreRefused)
{
	NodeWriter::LiftBlock xBadProxy;
	xBadProxy.m_iProxy = 7;
	const std::vector<u8> aucWhole = LiftRecord(NodeWriter::LiftBlock());
	const std::vector<u8> aucCut(aucWhole.begin(), aucWhole.end() - 6);
	for (const std::vector<u8>& rxRecord : {LiftRecord(xBadProxy), aucCut})
	{
		Test_LogCapture xLog;
		EXPECT_EQ(Kelvo_EntityChunkTest_Make<Lift>(kuLift, Lift::CLASSIFICATION, rxRecord), nullptr);
		ASSERT_FALSE(xLog.Lines().empty());
		EXPECT_NE(xLog.Lines().back().find("Entity chunk of GUID 800, classification 0x0015 refused"), std::string::npos)
			<< xLog.Lines().back();
	}
	EXPECT_NE(Kelvo_EntityChunkTest_Make<Lift>(kuLift, Lift::CLASSIFICATION, LiftRecord(NodeWriter::LiftBlock())), nullptr);
}
