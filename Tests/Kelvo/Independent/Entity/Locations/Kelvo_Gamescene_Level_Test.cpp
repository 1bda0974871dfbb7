// The AI-facing locations, teleport, start points and the attractor controller end to end, in process
// over the real loader: a level file written with the fixture writers holds a floor, a static-message
// chunk, a time trigger that fires its block at 0.25 s, eight static test boxes around a type-1
// attractor (every GUID & 3 twice, within its 6 m) and one far outside, a gamescene spline between
// two gamescene nodes, a teleporter and its destination, a start point, an attractor controller
// listing 5 and 9, a guard zone of three oriented nodes and cover points of versions 5 to 7, one of
// them invalid. Frames of 1/16 s run the in-game frame's steps and then the teleport service; the
// test makes the AI's calls (entering the node, locking the attractor, message 65).
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <algorithm>
#include <string>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Attractors/Kelvo_ServerEntity_AttractorController.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_Teleporter.h"
#include "Kelvo/Independent/Entity/Locations/GuardZone/Kelvo_ServerNode_GuardZone.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/CoverpointNode/Kelvo_ServerNode_Coverpoint.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ClientEntity_StartPoint.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_StartPoint.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Tool_GamesceneWriter G;
typedef Tool_SpawnerWriter S;
typedef Tool_TriggerWriter T;
typedef Tool_StaticMessageChunkWriter::Message Message;
typedef Kelvo_ServerEntity_PhysicalObject PO;
typedef Kelvo_ServerNode_GamesceneAttractor Attractor;
typedef Kelvo_Teleport_System Service;
typedef Kelvo_Vector_3 V;

constexpr u32 kuShape = Kelvo_PhysicalObjectLevelTest::kuShape;
constexpr u32 kuRecorder = 900, kuTimeTrigger = 401, kuAttractor = 500, kuNodeA = 501, kuNodeB = 502, kuSpline = 503,
			  kuTeleporter = 510, kuDestination = 511, kuStartPoint = 520, kuController = 530, kuZone = 540,
			  kuGuardPoint = 541, kuCover = 550, kuFirstBox = 1000, kuFarBox = 1008;
constexpr u16 kusLog = 200;

Message To(u32 uGuid, u16 usID, std::vector<u8> aucData = {}, f32 fDelay = 0.0f)
{
	Message x;
	x.m_usMsgID = usID;
	x.m_uSendTo = uGuid;
	x.m_aucData = std::move(aucData);
	x.m_fDelay = fDelay;
	return x;
}
std::vector<u8> Word(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }

V BoxPlace(u32 i) { return i == 8 ? V(20.0f, 0.5f, 0.0f) : V(f32(i % 4) * 1.5f - 2.25f, 0.5f, i < 4 ? -2.0f : 2.0f); }

std::vector<u8> BoxRecord(const V& xAt)
{
	Tool_PhysicalObjectWriter::PhysicsBlock xBlock;
	xBlock.m_uType = KELVO_PHYSICS_OBJECT_STATIC;
	Tool_PhysicalObjectWriter::Record xRecord;
	xRecord.m_afPosition[0] = xAt.x;
	xRecord.m_afPosition[1] = xAt.y;
	xRecord.m_afPosition[2] = xAt.z;
	xRecord.m_uFileID = kuShape;
	return Tool_PhysicalObjectWriter::WritePhysicsObject(xBlock, 16, xRecord);
}

Tool_NodeWriter::Node NodeAt(f32 fX, f32 fY, f32 fZ, u32 uFlags = 0x80040000u)
{
	Tool_NodeWriter::Node x;
	x.m_uFlags = uFlags;
	x.m_afPosition[0] = fX;
	x.m_afPosition[1] = fY;
	x.m_afPosition[2] = fZ;
	return x;
}

// Block 0 (the time trigger's) switches the attractor on, and 3 s later triggers the teleporter,
// asks it to move box 1003, switches the start point off and the controller on, sends 76 and 59 to
// node A and disables the spline's link (3 s later: frame 52). Blocks 1 and 2 are node A's arrival and departure: each
// tells the recorder its number.
std::vector<u8> Level_GamesceneLevel()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-30, 30, -30, 30, 0.0f);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	std::vector<Tool_StaticMessageChunkWriter::Block> axBlocks(3);
	axBlocks[0] = {To(kuAttractor, 3),
				   To(kuTeleporter, 5, {}, 3.0f),
				   To(kuTeleporter, 83, Word(kuFirstBox + 3), 3.0f),
				   To(kuStartPoint, 4, {}, 3.0f),
				   To(kuController, 3, {}, 3.0f),
				   To(kuNodeA, 76, {}, 3.0f),
				   To(kuNodeA, 59, {}, 3.0f),
				   To(kuSpline, 67, {}, 3.0f)};
	axBlocks[1] = {To(kuRecorder, kusLog, Word(1))};
	axBlocks[2] = {To(kuRecorder, kusLog, Word(2))};
	Tool_StaticMessageChunkWriter::Write(xFile, 6, true, false, 0, axBlocks);
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;

	T::Time xTime;
	xTime.m_fTime = xTime.m_fRemaining = 0.25f;
	Tool_EntityChunkWriter::WriteEntity(
		xFile, kuTimeTrigger, 1, uNoClient,
		T::Join({T::ActivatableHead(3, true), T::TriggerPart(4, {0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF}), T::TimePart(xTime)}));
	for (u32 i = 0; i <= 8; ++i)
		Tool_EntityChunkWriter::WriteEntity(xFile, kuFirstBox + i, 7, 0, BoxRecord(BoxPlace(i)));

	G::Attractor xAttractor;
	xAttractor.m_xNode.m_xNode = NodeAt(0.0f, 0.5f, 0.0f, 0x00040000u);
	xAttractor.m_uTargetType = 1;
	xAttractor.m_fTargetRange = 6.0f;
	xAttractor.m_fAttractionSpeed = 1.5f;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuAttractor, Attractor::CLASSIFICATION, uNoClient, G::AttractorRecord(xAttractor));

	G::GamesceneNode xNodeA;
	xNodeA.m_xNode = NodeAt(10.0f, 0.0f, 0.0f);
	xNodeA.m_usArrivalBlock = 1;
	xNodeA.m_usDepartureBlock = 2;
	G::GamesceneNode xNodeB;
	xNodeB.m_xNode = NodeAt(11.0f, 0.0f, 0.0f);
	G::GamesceneSpline xSpline;
	xSpline.m_xSpline = Tool_NodeWriter::StraightSpline(10.0f, kuNodeA, kuNodeB);
	xSpline.m_fTotalTime = 2.0f;
	xSpline.m_iCount = 3;
	xSpline.m_afTable = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 2.0f};
	Tool_EntityChunkWriter::WriteEntity(xFile, kuNodeA, 55, uNoClient, G::GamesceneNodeRecord(xNodeA));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuNodeB, 55, uNoClient, G::GamesceneNodeRecord(xNodeB));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuSpline, 60, uNoClient, G::GamesceneSplineRecord(xSpline));

	S::Teleporter xTeleporter;
	xTeleporter.m_uFlags = 0xC0000000u;
	xTeleporter.m_uFadeColour = 0xFF000000u;
	xTeleporter.m_auDestinations = {kuDestination};
	Tool_EntityChunkWriter::WriteEntity(xFile, kuTeleporter, 68, uNoClient, S::TeleporterRecord(xTeleporter));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuDestination, 69, uNoClient,
										S::DestinationRecord(0, {5.0f, 0.5f, 5.0f}, {0.0f, 0.0f, 0.0f, 1.0f}));
	S::StartPoint xStart;
	xStart.m_afPosition[0] = -5.0f;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuStartPoint, 41, 0, S::StartPointRecord(xStart));
	S::AttractorController xController;
	xController.m_uCount = 2;
	xController.m_auIDs = {5, 9};
	Tool_EntityChunkWriter::WriteEntity(xFile, kuController, 73, uNoClient, S::AttractorControllerRecord(xController));

	const f32 afAngles[3] = {0.0f, 0.0f, 0.0f};
	for (u32 i = 0; i < 3; ++i)
		Tool_EntityChunkWriter::WriteEntity(
			xFile, kuGuardPoint + i, 54, uNoClient,
			Tool_NodeWriter::OrientedNodeRecord(0, NodeAt(f32(i), 0.0f, 8.0f, i == 1 ? 0x80040000u : 0xC0040000u), afAngles));
	G::GuardZone xZone;
	xZone.m_iGuardPoints = 3;
	xZone.m_auGuardPoints = {kuGuardPoint, kuGuardPoint + 1, kuGuardPoint + 2};
	xZone.m_fRadius = 4.0f;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuZone, 57, uNoClient, G::GuardZoneRecord(xZone));
	for (s32 iVersion : {5, 6, 7})
	{
		G::Coverpoint xCover;
		xCover.m_iVersion = iVersion;
		xCover.m_fCoverAngle = 60.0f;
		xCover.m_uBitfield = 0x20000000u | 0x0007u;
		xCover.m_aucFlags = {0xC0};
		xCover.m_axEmergePoints.resize(1);
		xCover.m_axEmergePoints[0].m_afPosition[0] = 1.0f;
		Tool_EntityChunkWriter::WriteEntity(xFile, kuCover + u32(iVersion - 5), 56, uNoClient, G::CoverpointRecord(xCover));
	}
	G::Coverpoint xInvalid;
	xInvalid.m_xNode = NodeAt(0.0f, 0.0f, -8.0f, 0x80000000u);
	Tool_EntityChunkWriter::WriteEntity(xFile, kuCover + 3, 56, uNoClient, G::CoverpointRecord(xInvalid));
	return xFile.EndID().Data();
}

// What the boxes heard: "guid" for each pulse, in order; a box that accepts locks the attractor as the
// AI does.
std::vector<std::string> g_axPulses;
u32 g_uAcceptor = Kelvo_Entity::NO_GUID;

class Kelvo_GamesceneLevel_Box : public Kelvo_PhysicalObjectTest_PhysicsObject
{
public:
	explicit Kelvo_GamesceneLevel_Box(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Kelvo_PhysicalObjectTest_PhysicsObject(uGuid)
	{
	}
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxBox = new Kelvo_GamesceneLevel_Box(rxData.GetGuid());
		pxBox->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxBox;
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() != Attractor::MSG_ATTRACTION_PULSE)
			return Kelvo_PhysicalObjectTest_PhysicsObject::HandleMessage(pxMsg);
		const auto* pxPulse = pxMsg->GetPayload<Kelvo_MsgData_AttractionPulse>();
		EXPECT_NE(pxPulse, nullptr);
		if (!pxPulse)
			return true;
		EXPECT_EQ(u32(pxPulse->m_uReserved), 0u);
		EXPECT_EQ(u32(pxPulse->m_uAttractorGuid), kuAttractor);
		g_axPulses.push_back(std::to_string(Guid));
		if (g_uAcceptor == Guid)
			if (auto* pxAttractor = dynamic_cast<Attractor*>(Kelvo_ServerEntity_Node::FindNode(pxMsg->From)))
			{
				pxAttractor->m_uGamesceneNodeFlags |= Attractor::kuFlagLockedDueToShare;
				pxAttractor->m_uLockedByGuid = Guid;
			}
		return true;
	}
};

std::vector<std::pair<u32, V>> g_axMoved;
bool MovePlayers(u32 uGuid, const V& xPosition, const Kelvo_Quat&)
{
	if (uGuid < Service::FIRST_PLAYER_META_GUID || uGuid >= Service::FIRST_PLAYER_META_GUID + 4)
		return false;
	g_axMoved.push_back({uGuid, xPosition});
	return true;
}

class Kelvo_GamesceneLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		Kelvo_Attractor_System::Initialise();
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axCompiled, 3);
		Service::Initialise();
		Service::s_pfnProjectTeleportServerEntity = MovePlayers;
		Attractor::s_pfnProjectAttractServerEntity = nullptr;
		g_axPulses.clear();
		g_axMoved.clear();
		g_uAcceptor = Kelvo_Entity::NO_GUID;
	}
	void TearDown() override
	{
		Service::s_pfnProjectTeleportServerEntity = nullptr;
		Service::Reset();
		Kelvo_Attractor_System::Shutdown();
		Kelvo_PhysicalObjectLevelTest::TearDown();
	}
	void MakeRecorder()
	{
		auto* pxRecorder = new Kelvo_EntityTest_Server(kuRecorder, 0x8036);
		pxRecorder->m_fnOnMessage = [this](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
			if (pxMsg->GetMsgID() == kusLog && pxMsg->GetDataSize() == 4)
				m_axLog.push_back("block " + std::to_string(Kelvo_Endian::Load<u32>(pxMsg->GetData())));
			else
				m_axLog.push_back(std::to_string(pxMsg->GetMsgID()) + "<" + std::to_string(pxMsg->From));
		};
	}
	// One in-game frame of 1/16 s, then the teleport service.
	void Frame()
	{
		++m_iFrame;
		RunFrame(HOST_TICKS_PER_FRAME * 60 / 16);
		Service::Update();
	}
	static std::vector<std::string> Pulses()
	{
		std::vector<std::string> axPulses;
		axPulses.swap(g_axPulses);
		std::sort(axPulses.begin(), axPulses.end());
		return axPulses;
	}
	static Attractor* TheAttractor() { return dynamic_cast<Attractor*>(Kelvo_ServerEntity_Node::FindNode(kuAttractor)); }
	template <class E> static E* Find(u32 uGuid) { return dynamic_cast<E*>(Kelvo_Entity_Server::s_xList.Find(uGuid)); }

	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 7, &Kelvo_GamesceneLevel_Box::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, 7, &Kelvo_PhysicalObjectTest_ClientPhysicsObject::Create};
	Kelvo_Attractor_Compiled m_axCompiled[3] = {Tool_AttractorBuilder::Flagged(5, 0xF0u), Tool_AttractorBuilder::Flagged(7, 0xF0u),
											 Tool_AttractorBuilder::Flagged(9, 0xF0u)};
	int m_iFrame = 0;
	std::vector<std::string> m_axLog;
};
} // namespace

TEST_F(Kelvo_GamesceneLevel, LocationsTeleportStartPointsAndControllersOverALevel)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_GamesceneLevel())) << m_xWorld.LoadLog();
	MakeRecorder();
	Kelvo_Timers::Initialise();
	Attractor* pxAttractor = TheAttractor();
	auto* pxNodeA = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(kuNodeA);
	auto* pxSpline = Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(kuSpline);
	auto* pxZone = Find<Kelvo_ServerNode_GuardZone>(kuZone);
	ASSERT_TRUE(pxAttractor && pxNodeA && pxSpline && pxZone) << m_xWorld.LoadLog();
	for (u32 i = 0; i <= 8; ++i)
		ASSERT_NE(PO::FindEntity(kuFirstBox + i), nullptr) << i;

	// Only the valid cover points are listed; the guard zone answers its one free point.
	std::vector<u32> auCovers;
	for (Kelvo_Hashed_List_It<Kelvo_ServerNode_Coverpoint> xWalk(Kelvo_ServerNode_Coverpoint::s_xCoverpointList); !xWalk.Done();
		 xWalk.Next())
		auCovers.push_back(xWalk.GetCurrent()->GetGuid());
	std::sort(auCovers.begin(), auCovers.end());
	EXPECT_EQ(auCovers, (std::vector<u32>{kuCover, kuCover + 1, kuCover + 2}));
	ASSERT_NE(Kelvo_ServerEntity_Node::FindNode(kuCover + 3), nullptr);
	EXPECT_EQ(pxZone->GetRandomUnoccupiedGuardPoint(), Kelvo_ServerEntity_Node::FindNode(kuGuardPoint + 1));

	// Spline positions worked out by hand: the path runs from x = 10 to 11, half of it at 1 s.
	const struct
	{
		f32 t, m_fX, m_fOvershoot;
	} axAlong[] = {{0.0f, 10.0f, 0.0f}, {0.5f, 10.25f, 0.0f}, {1.5f, 10.75f, 0.0f}, {2.5f, 11.0f, 0.5f}};
	for (const auto& rxAlong : axAlong)
	{
		V xAt;
		EXPECT_FLOAT_EQ(pxSpline->GetPositionFromTime(rxAlong.t, xAt, nullptr), rxAlong.m_fOvershoot);
		EXPECT_NEAR(xAt.x, rxAlong.m_fX, 1e-5f) << rxAlong.t;
	}

	// The AI brings the recorder to node A: the arrival block fires from the node.
	pxNodeA->EnterNode(kuRecorder);
	EXPECT_EQ(m_axLog, std::vector<std::string>{"block 1"});
	m_axLog.clear();

	// Frames 1 to 3: nothing; frame 4: the time trigger switches the attractor on, which pulses the
	// quarter of GUID & 3 = 1 at once, within range; then the quarters 2, 3 and 0 in turn. (The first
	// timer, drawn when the attractor was made, is set here so that the first timed pulse cannot fall
	// in the frame of the activation.)
	pxAttractor->m_fCheckTimer = 0.2f;
	for (int i = 0; i < 3; ++i)
		Frame();
	EXPECT_TRUE(g_axPulses.empty());
	Frame();
	EXPECT_TRUE(pxAttractor->IsNodeActive());
	EXPECT_EQ(Pulses(), (std::vector<std::string>{"1001", "1005"}));
	const std::vector<std::vector<std::string>> axQuarters = {{"1002", "1006"}, {"1003", "1007"}, {"1000", "1004"}};
	for (const auto& axQuarter : axQuarters)
	{
		int iFrames = 0;
		while (g_axPulses.empty() && iFrames++ < 6)
			Frame();
		if (&axQuarter != &axQuarters[0])
		{
			EXPECT_GE(iFrames, 4) << "0.225 s or more apart";
		}
		EXPECT_EQ(Pulses(), axQuarter);
	}

	// Box 1002 accepts its quarter's next pulse and locks the attractor; it alone is then pulsed every
	// frame until it stands within 0.3 m of the node; 65 then switches the attractor off.
	g_uAcceptor = kuFirstBox + 2;
	while (!pxAttractor->IsLocked() && m_iFrame < 40)
		Frame();
	ASSERT_TRUE(pxAttractor->IsLocked());
	EXPECT_EQ(pxAttractor->m_uLockedByGuid, kuFirstBox + 2);
	g_axPulses.clear();
	for (int i = 0; i < 3; ++i)
	{
		Frame();
		EXPECT_EQ(Pulses(), std::vector<std::string>{"1002"});
	}
	PO::FindEntity(kuFirstBox + 2)->InitialisePosition(V(0.2f, 0.5f, 0.1f));
	Frame();
	Frame();
	EXPECT_TRUE(Pulses().empty());
	EXPECT_TRUE(pxAttractor->IsLocked());
	Kelvo_Message* pxArrived = Kelvo_Network::CreateMessage(65, 0, 0, nullptr);
	pxArrived->To = kuAttractor;
	pxArrived->From = kuFirstBox + 2;
	Kelvo_Network::Send(pxArrived, true, true);
	EXPECT_FALSE(pxAttractor->IsLocked());
	EXPECT_FALSE(pxAttractor->IsNodeActive());

	// Frame 52: the block's delayed messages. The teleporter asks the clients to teleport the players:
	// the fade rises over 0.25 s, the hook moves the four players in frame 57, the fade is gone by
	// frame 62 and the service idle in frame 63. Box 1003 is moved to the destination and its twin
	// told (135); the start point and its twin are switched off; the controller sets bit 0 of
	// attractors 5 and 9; 76 reaches the actor at node A.
	ASSERT_LT(m_iFrame, 51);
	while (m_iFrame < 51)
		Frame();
	EXPECT_TRUE(Pulses().empty()) << "switched off";
	auto* pxTwin = dynamic_cast<Kelvo_ClientEntity_PhysicalObject*>(Kelvo_Entity_Client::s_xList.Find(kuFirstBox + 3));
	ASSERT_NE(pxTwin, nullptr);
	Frame();
	EXPECT_EQ(Service::s_eCurrentState, Service::FADE_OUT);
	EXPECT_EQ(PO::FindEntity(kuFirstBox + 3)->GetPosition(), V(5.0f, 0.5f, 5.0f));
	EXPECT_EQ(pxTwin->GetCurrentPosition(), V(5.0f, 0.5f, 5.0f)) << "message 135";
	EXPECT_FALSE(Find<Kelvo_ServerEntity_StartPoint>(kuStartPoint)->IsActive());
	ASSERT_NE(Kelvo_ClientEntity_StartPoint::FindStartPoint(kuStartPoint), nullptr);
	EXPECT_FALSE(Kelvo_ClientEntity_StartPoint::FindStartPoint(kuStartPoint)->IsActive());
	EXPECT_EQ(m_axCompiled[0].m_uFlags, 0xF1u);
	EXPECT_EQ(m_axCompiled[1].m_uFlags, 0xF0u);
	EXPECT_EQ(m_axCompiled[2].m_uFlags, 0xF1u);
	EXPECT_EQ(m_axLog, (std::vector<std::string>{"76<501", "59<501"}));
	EXPECT_TRUE(pxNodeA->m_uGamesceneNodeFlags & Kelvo_ServerNode_GamesceneNode::kuFlagNeverStopHere);
	EXPECT_TRUE(pxSpline->IsLinkDisabled());
	while (m_iFrame < 56)
	{
		Frame();
		EXPECT_TRUE(g_axMoved.empty());
	}
	EXPECT_EQ(Service::s_uCurrentFadeColour, 0xFF000000u);
	Frame();
	EXPECT_EQ(Service::s_eCurrentState, Service::TELEPORTING);
	ASSERT_EQ(g_axMoved.size(), 4u);
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(g_axMoved[i].first, 2020u + i);
		EXPECT_EQ(g_axMoved[i].second, V(5.0f, 0.5f, 5.0f));
	}
	while (m_iFrame < 62)
		Frame();
	EXPECT_EQ(Service::s_eCurrentState, Service::FADE_IN);
	EXPECT_EQ(Service::s_uCurrentFadeColour, 0x00000000u);
	Frame();
	EXPECT_EQ(Service::s_eCurrentState, Service::UNUSED);

	// Saved, reset and loaded: the node, link, teleporter and start point flags, the current actor,
	// the attractor's settings (unlocked), the cover points and the guard zone are as they were.
	pxAttractor->m_uLockedByGuid = kuFirstBox;
	Kelvo_StaticSaveBlock xSave(65536);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	pxAttractor = TheAttractor();
	pxNodeA = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(kuNodeA);
	pxSpline = Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(kuSpline);
	pxZone = Find<Kelvo_ServerNode_GuardZone>(kuZone);
	ASSERT_TRUE(pxAttractor && pxNodeA && pxSpline && pxZone);
	EXPECT_EQ(pxNodeA->m_uCurrentActorGuid, kuRecorder);
	EXPECT_TRUE(pxNodeA->m_uGamesceneNodeFlags & Kelvo_ServerNode_GamesceneNode::kuFlagNeverStopHere);
	EXPECT_TRUE(pxSpline->IsLinkDisabled());
	EXPECT_EQ(pxSpline->m_uNumDistanceTimeGraphEntries, 3u);
	EXPECT_FALSE(pxAttractor->IsNodeActive());
	EXPECT_FALSE(pxAttractor->IsLocked());
	EXPECT_EQ(pxAttractor->m_uTargetType, 1u);
	EXPECT_EQ(pxAttractor->m_fTargetRange, 6.0f);
	EXPECT_EQ(pxAttractor->m_fAttractionSpeed, 1.5f);
	auto* pxTeleporter = Find<Kelvo_ServerEntity_Teleporter>(kuTeleporter);
	ASSERT_NE(pxTeleporter, nullptr);
	EXPECT_TRUE(pxTeleporter->IsActive());
	EXPECT_EQ(pxTeleporter->m_auDestinationGuids[0], kuDestination);
	auto* pxStart = Find<Kelvo_ServerEntity_StartPoint>(kuStartPoint);
	ASSERT_NE(pxStart, nullptr);
	EXPECT_FALSE(pxStart->IsActive());
	EXPECT_EQ(pxStart->m_xPosition, V(-5.0f, 0.0f, 0.0f));
	auto* pxController = Find<Kelvo_ServerEntity_AttractorController>(kuController);
	ASSERT_NE(pxController, nullptr);
	EXPECT_EQ(pxController->m_uNumCompiledAttractorIDs, 2u);
	auCovers.clear();
	for (Kelvo_Hashed_List_It<Kelvo_ServerNode_Coverpoint> xWalk(Kelvo_ServerNode_Coverpoint::s_xCoverpointList); !xWalk.Done();
		 xWalk.Next())
		auCovers.push_back(xWalk.GetCurrent()->GetGuid());
	std::sort(auCovers.begin(), auCovers.end());
	EXPECT_EQ(auCovers, (std::vector<u32>{kuCover, kuCover + 1, kuCover + 2}));
	auto* pxCover = Kelvo_ServerNode_Coverpoint::FindCoverpoint(kuCover);
	ASSERT_NE(pxCover, nullptr);
	EXPECT_EQ(pxCover->m_fCoverAngle, 60.0f);
	EXPECT_EQ(pxCover->GetEmergepointCount(), 1u);
	EXPECT_EQ(pxCover->m_axEmergePoint[0].m_xPosition.x, 1.0f);
	EXPECT_EQ(pxZone->m_iNumGuardPoints, 3);
	EXPECT_EQ(pxZone->m_fRadius, 4.0f);
	EXPECT_EQ(pxZone->GetRandomUnoccupiedGuardPoint(), Kelvo_ServerEntity_Node::FindNode(kuGuardPoint + 1));
}
