// The lift, server and client, on a track of four lift nodes A to LiftD 1 m apart along x, joined by the
// lift splines A-B, B-C and C-LiftD (1 m each, 4 s each at a steady 0.25 m/s), every node listing the
// splines at it; frames of 0.5 s of game time. Each node's arrival block logs its letter to a
// recorder.
#include "Tests/Kelvo/Independent/Entity/Locations/Kelvo_LocationsTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_Lift.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Lift.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
typedef Kelvo_ServerEntity_Lift Lift;
constexpr u32 A_Lift = 701, B_Lift = 702, C_Lift = 703, LiftD = 704, AB_Lift = 711, BC_Lift = 712, CD_Lift = 713;

class Kelvo_Lift : public Kelvo_LocationsTest
{
protected:
	void SetUp() override
	{
		Kelvo_LocationsTest::SetUp();
		Kelvo_Physics_System::Reset();
		Kelvo_Timers::s_fGameTime = 0.5f;
		new Kelvo_EntityTest_Server(900, 0x8036);
		ASSERT_TRUE(LoadBlocks({{To(900, 200)}, {To(900, 201)}, {To(900, 202)}, {To(900, 203)}}));
		MakeNode(A_Lift, 0, {AB_Lift});
		MakeNode(B_Lift, 1, {AB_Lift, BC_Lift});
		MakeNode(C_Lift, 2, {BC_Lift, CD_Lift});
		MakeNode(LiftD, 3, {CD_Lift});
		MakeSpline(AB_Lift, A_Lift, B_Lift, 0);
		MakeSpline(BC_Lift, B_Lift, C_Lift, 1);
		MakeSpline(CD_Lift, C_Lift, LiftD, 2);
	}
	void TearDown() override
	{
		Kelvo_LocationsTest::TearDown();
		Kelvo_Physics_System::Reset();
	}
	static Kelvo_ServerNode_LiftNode* MakeNode(u32 uGuid, int iIndex, std::vector<u32> auSplines, bool bStop = false)
	{
		W::Node xNode;
		xNode.m_afPosition[0] = f32(iIndex);
		xNode.m_auSplines = std::move(auSplines);
		xNode.m_axEvents = {{11, u16(iIndex)}};
		const f32 afAngles[3] = {0, 0, 0};
		return Make<Kelvo_ServerNode_LiftNode>(uGuid, 63, W::LiftNodeRecord(0, xNode, afAngles, bStop ? 0x80000000u : 0));
	}
	static Kelvo_ServerNode_LiftSpline* MakeSpline(u32 uGuid, u32 uSource, u32 uTarget, int iIndex, f32 fTime = 4.0f)
	{
		W::LiftSpline xSpline;
		xSpline.m_xSpline = W::StraightSpline(f32(iIndex), uSource, uTarget);
		xSpline.m_aucGraph = W::GraphBlock(10003, {0.25f});
		xSpline.m_fTotalTime = fTime;
		return Make<Kelvo_ServerNode_LiftSpline>(uGuid, 64, W::LiftSplineRecord(xSpline));
	}
	static Lift* MakeLift(u32 uSpline, f32 fProgress, u32 uFlags = Lift::kuFlagActive | Lift::kuFlagRunning)
	{
		auto* pxLift = new Lift;
		pxLift->m_uSpline = uSpline;
		pxLift->m_fProgress = fProgress;
		pxLift->m_uLiftFlags = uFlags;
		pxLift->m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
		return pxLift;
	}
	// The letters of the nodes whose arrival blocks fired since the last call.
	std::string Arrivals()
	{
		std::string xOut;
		for (const std::string& rx : Received())
			xOut += char('A' + (rx.back() - '0'));
		Clear();
		return xOut;
	}
};
} // namespace

// A new lift is active only, on no spline, with an externally controlled body, in its registry.
TEST_F(Kelvo_Lift, NewLift)
{
	auto* pxLift = new Lift;
	EXPECT_EQ(pxLift->GetClassification(), 21);
	EXPECT_EQ(pxLift->m_uLiftFlags, Lift::kuFlagActive);
	EXPECT_TRUE(pxLift->IsActive());
	EXPECT_EQ(pxLift->m_uSpline, 999u);
	EXPECT_EQ(pxLift->m_uGotoNodeGuid, 999u);
	ASSERT_NE(pxLift->m_pxDynamicObject, nullptr);
	EXPECT_EQ(pxLift->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	EXPECT_EQ(Lift::s_xList.Find(pxLift->GetGuid()), pxLift);
	// Without a spline it stops at its next update.
	pxLift->m_uLiftFlags |= Lift::kuFlagRunning;
	pxLift->Update();
	EXPECT_FALSE(pxLift->HasFlag(Lift::kuFlagRunning));
}

// One frame of travel on copies: 0.125 a 0.5 s frame each way; 0.2 s carried into the next spline;
// arriving at the end of the line with auto-reverse turns back in the same frame, without it stops;
// passing several nodes in a frame reports the last.
TEST_F(Kelvo_Lift, UpdateLiftAdvancesAndCarriesTime)
{
	const struct
	{
		const char* m_szCase;
		u32 m_uSpline;
		f32 m_fProgress, m_fFrame;
		bool m_bReverse, m_bAutoReverse;
		u32 m_uSplineAfter;
		f32 m_fProgressAfter;
		bool m_bReverseAfter, m_bStop;
		u32 m_uArrivedAt;
		f32 m_fX;
	} axCases[] = {
		{"forward", AB_Lift, 0.25f, 0.5f, false, false, AB_Lift, 0.375f, false, false, 999, 0.375f},
		{"backward", BC_Lift, 0.5f, 0.5f, true, false, BC_Lift, 0.375f, true, false, 999, 1.375f},
		{"0.2 s into the next spline", AB_Lift, 0.95f, 0.4f, false, false, BC_Lift, 0.05f, false, false, B_Lift, 1.05f},
		{"0.2 s into the previous spline", BC_Lift, 0.05f, 0.4f, true, false, AB_Lift, 0.95f, true, false, B_Lift, 0.95f},
		{"end of the line, auto-reverse", CD_Lift, 0.95f, 0.4f, false, true, CD_Lift, 0.95f, true, false, LiftD, 2.95f},
		{"end of the line, stop", CD_Lift, 0.95f, 0.4f, false, false, CD_Lift, 1.0f, false, true, LiftD, 3.0f},
		{"start of the line, stop", AB_Lift, 0.0f, 0.5f, true, false, AB_Lift, 0.0f, true, true, A_Lift, 0.0f},
		{"two nodes in a frame", AB_Lift, 0.5f, 7.0f, false, false, CD_Lift, 0.25f, false, false, C_Lift, 2.25f},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Timers::s_fGameTime = rxCase.m_fFrame;
		u32 uSpline = rxCase.m_uSpline;
		f32 fProgress = rxCase.m_fProgress;
		bool bReverse = rxCase.m_bReverse;
		V xPos(9, 9, 9);
		Kelvo_Matrix_3x3 xOri;
		xOri.Identity();
		Kelvo_ServerNode_LiftNode* pxArrived = nullptr;
		const bool bStop =
			Lift::UpdateLift(uSpline, fProgress, bReverse, rxCase.m_bAutoReverse, xPos, xOri, 999, &pxArrived, false);
		EXPECT_EQ(bStop, rxCase.m_bStop) << rxCase.m_szCase;
		EXPECT_EQ(uSpline, rxCase.m_uSplineAfter) << rxCase.m_szCase;
		EXPECT_NEAR(fProgress, rxCase.m_fProgressAfter, 1e-5f) << rxCase.m_szCase;
		EXPECT_EQ(bReverse, rxCase.m_bReverseAfter) << rxCase.m_szCase;
		EXPECT_EQ(pxArrived ? pxArrived->GetGuid() : 999u, rxCase.m_uArrivedAt) << rxCase.m_szCase;
		EXPECT_NEAR(xPos.x, rxCase.m_fX, 1e-4f) << rxCase.m_szCase;
	}
	// A spline of no travel time is crossed at once and the rest of the frame is lost.
	MakeSpline(714, LiftD, 705, 3, 0.0f);
	MakeNode(705, 4, {});
	u32 uSpline = CD_Lift;
	f32 fProgress = 0.9f;
	bool bReverse = false;
	V xPos;
	Kelvo_Matrix_3x3 xOri;
	xOri.Identity();
	Kelvo_Timers::s_fGameTime = 2.0f;
	Kelvo_ServerNode_LiftNode::FindLiftNode(LiftD)->m_puSplines[0] = 714; // LiftD now leads on
	EXPECT_TRUE(Lift::UpdateLift(uSpline, fProgress, bReverse, false, xPos, xOri, 999, nullptr, false))
		<< "crossed, the line ends at the next node";
	EXPECT_EQ(uSpline, 714u);
	EXPECT_EQ(fProgress, 1.0f);
}

// Stop nodes: arriving at B (a stop) the lift stops there at progress 1 with its target cleared and
// B's block fired; 68 lets it leave B; C (no stop) is passed with its block; LiftD ends the line.
TEST_F(Kelvo_Lift, StopsAtStopNodesAndSendsArrivals)
{
	Kelvo_ServerNode_LiftNode::FindLiftNode(B_Lift)->m_uLiftNodeFlags = Kelvo_ServerNode_LiftNode::kuFlagStopHere;
	Lift* pxLift = MakeLift(AB_Lift, 0.5f);
	pxLift->m_uGotoNodeGuid = LiftD;
	Clear();
	for (int i = 0; i < 5; ++i) // progress exactly 1.0 is not yet past the node
		pxLift->Update();
	EXPECT_FALSE(pxLift->HasFlag(Lift::kuFlagRunning));
	EXPECT_EQ(pxLift->m_uSpline, AB_Lift);
	EXPECT_EQ(pxLift->m_fProgress, 1.0f);
	EXPECT_EQ(pxLift->m_uGotoNodeGuid, 999u) << "a stop clears the requested node";
	EXPECT_EQ(Arrivals(), "B");
	EXPECT_NEAR(pxLift->GetPosition().x, 1.0f, 1e-5f);

	EXPECT_TRUE(Deliver(*pxLift, 68));
	for (int i = 0; i < 9; ++i)
		pxLift->Update();
	EXPECT_EQ(Arrivals(), "BC") << "B reported again as the lift leaves it, C passed";
	EXPECT_TRUE(pxLift->HasFlag(Lift::kuFlagRunning));
	EXPECT_EQ(pxLift->m_uSpline, CD_Lift);
	for (int i = 0; i < 8; ++i)
		pxLift->Update();
	EXPECT_EQ(Arrivals(), "D");
	EXPECT_FALSE(pxLift->HasFlag(Lift::kuFlagRunning)) << "the end of the line without auto-reverse";
}

// GotoNode: the current spline's source at progress 0 stops at once; a node two splines ahead runs
// forward, one behind backward, each without auto-reverse; a node the track does not reach only
// becomes the target, also on a closed loop.
TEST_F(Kelvo_Lift, GotoNode)
{
	const u32 uRunning = Lift::kuFlagActive | Lift::kuFlagRunning | Lift::kuFlagAutoReverse;
	const struct
	{
		const char* m_szCase;
		u32 m_uSpline;
		f32 m_fProgress;
		u32 m_uNode;
		bool m_bRunning, m_bReversing;
	} axCases[] = {
		{"the source at 0", BC_Lift, 0.0f, B_Lift, false, false},
		{"the source ahead of 0", BC_Lift, 0.5f, B_Lift, true, true},
		{"the target at 1", BC_Lift, 1.0f, C_Lift, false, false},
		{"the target", BC_Lift, 0.5f, C_Lift, true, false},
		{"two splines ahead", AB_Lift, 0.5f, LiftD, true, false},
		{"behind", CD_Lift, 0.5f, A_Lift, true, true},
	};
	for (const auto& rxCase : axCases)
	{
		Lift* pxLift = MakeLift(rxCase.m_uSpline, rxCase.m_fProgress, uRunning);
		pxLift->GotoNode(rxCase.m_uNode);
		EXPECT_EQ(pxLift->m_uGotoNodeGuid, rxCase.m_uNode);
		EXPECT_EQ(pxLift->HasFlag(Lift::kuFlagRunning), rxCase.m_bRunning) << rxCase.m_szCase;
		EXPECT_EQ(pxLift->HasFlag(Lift::kuFlagReversing), rxCase.m_bReversing) << rxCase.m_szCase;
		if (rxCase.m_bRunning)
		{
			EXPECT_FALSE(pxLift->HasFlag(Lift::kuFlagAutoReverse)) << rxCase.m_szCase;
		}
	}
	// LiftD-A closes the loop; a node on no spline is searched both ways and only stored.
	MakeSpline(714, LiftD, A_Lift, 3);
	Lift* pxLift = MakeLift(BC_Lift, 0.5f, uRunning);
	pxLift->GotoNode(799);
	EXPECT_EQ(pxLift->m_uGotoNodeGuid, 799u);
	EXPECT_EQ(pxLift->m_uLiftFlags, uRunning);
}

// Messages: 68 to 70, the option mask of 71 (a clear bit wins), 82 with the node in its second word;
// 71 and 82 with short payloads change nothing; 3 and 4 switch the lift in and out of play.
TEST_F(Kelvo_Lift, Messages)
{
	Lift* pxLift = MakeLift(AB_Lift, 0.5f, Lift::kuFlagActive);
	const u32 uAll = Lift::kuFlagAutoReverse | Lift::kuFlagPauseOnCollide | Lift::kuFlagCollideEnv |
					 Lift::kuFlagCollideStatic | Lift::kuFlagCollideDynamic;
	const struct
	{
		u16 m_usID;
		std::vector<u8> m_aucPayload;
		u32 m_uFlags;
	} axSteps[] = {
		{68, {}, Lift::kuFlagRunning | Lift::kuFlagJustStarted},
		{69, {}, Lift::kuFlagJustStarted},
		{70, {}, Lift::kuFlagJustStarted | Lift::kuFlagReversing},
		{70, {}, Lift::kuFlagJustStarted},
		{71, Word(0xAA800000u), Lift::kuFlagJustStarted | uAll},
		{71, Word(0xC0000000u), Lift::kuFlagJustStarted | (uAll & ~Lift::kuFlagAutoReverse)},
		{71, Word(0x15400000u), Lift::kuFlagJustStarted},
		{71, {0xAA, 0x80, 0}, Lift::kuFlagJustStarted},
		{71, {}, Lift::kuFlagJustStarted},
	};
	for (const auto& rxStep : axSteps)
	{
		EXPECT_TRUE(Deliver(*pxLift, rxStep.m_usID, rxStep.m_aucPayload));
		EXPECT_EQ(pxLift->m_uLiftFlags, Lift::kuFlagActive | rxStep.m_uFlags) << rxStep.m_usID;
	}
	const std::vector<u8> aucGoto = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x02, 0xBF}; // C = 703
	EXPECT_TRUE(Deliver(*pxLift, 82, std::vector<u8>(aucGoto.begin(), aucGoto.end() - 1)));
	EXPECT_EQ(pxLift->m_uGotoNodeGuid, 999u);
	EXPECT_TRUE(Deliver(*pxLift, 82, aucGoto));
	EXPECT_EQ(pxLift->m_uGotoNodeGuid, 703u);
	EXPECT_FALSE(Deliver(*pxLift, 27)) << "left to the deriving class";

	EXPECT_TRUE(Deliver(*pxLift, 4));
	EXPECT_FALSE(pxLift->IsActive());
	EXPECT_NE(pxLift->m_uPhysicalObjectFlags & Lift::kuFlagHidden, 0u);
	EXPECT_TRUE(pxLift->m_pxDynamicObject->IsIgnore());
	EXPECT_EQ(pxLift->GetClientUpdateMode(), -1);
	EXPECT_TRUE(Deliver(*pxLift, 3));
	EXPECT_TRUE(pxLift->IsActive());
	EXPECT_EQ(pxLift->m_uPhysicalObjectFlags & Lift::kuFlagHidden, 0u);
	EXPECT_FALSE(pxLift->m_pxDynamicObject->IsIgnore());
	EXPECT_NE(pxLift->GetClientUpdateMode(), -1);
}

// A box in the way (found by the box test, or by the world's placement test with the world option):
// with pause on collide the lift waits, still running; with auto-reverse it turns and stays; with
// neither it stops and forgets its target. Without the box it moves.
TEST_F(Kelvo_Lift, BlockedWays)
{
	auto* pxBox = new Kelvo_PhysicalObjectTest_Object;
	pxBox->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(0.8f, 0, 0)); // 0.3 to 1.3: the lift's cube at 0.125 meets it
	Kelvo_Physics_System::Update(); // the step files the bodies in the broadphase
	const u32 uBase = Lift::kuFlagActive | Lift::kuFlagRunning | Lift::kuFlagCollideStatic;
	const struct
	{
		const char* m_szCase;
		u32 m_uOptions;
		bool m_bRunning, m_bReversing;
	} axCases[] = {
		{"pause", Lift::kuFlagPauseOnCollide, true, false},
		{"auto-reverse", Lift::kuFlagAutoReverse, true, true},
		{"neither", 0, false, false},
		{"neither, through the world's test", Lift::kuFlagCollideEnv, false, false},
	};
	for (const auto& rxCase : axCases)
	{
		Lift* pxLift = MakeLift(AB_Lift, 0.0f, uBase | rxCase.m_uOptions);
		pxLift->m_uGotoNodeGuid = LiftD;
		pxLift->Update();
		EXPECT_EQ(pxLift->m_fProgress, 0.0f) << rxCase.m_szCase;
		EXPECT_EQ(pxLift->GetPosition(), V(0, 0, 0)) << rxCase.m_szCase;
		EXPECT_EQ(pxLift->HasFlag(Lift::kuFlagRunning), rxCase.m_bRunning) << rxCase.m_szCase;
		EXPECT_EQ(pxLift->HasFlag(Lift::kuFlagReversing), rxCase.m_bReversing) << rxCase.m_szCase;
		EXPECT_EQ(pxLift->m_uGotoNodeGuid, rxCase.m_bRunning ? LiftD : 999u) << rxCase.m_szCase;
	}
	Lift* pxFree = MakeLift(AB_Lift, 0.0f, uBase);
	delete pxBox;
	Kelvo_Physics_System::Update();
	pxFree->Update();
	EXPECT_EQ(pxFree->m_fProgress, 0.125f);
	EXPECT_NEAR(pxFree->GetPosition().x, 0.125f, 1e-5f);
}

// The lift's block: versions 0 to 2 through both forms; written as version 2; a collision proxy
// outside 0 to 3 refuses the lift; an inactive lift loads hidden, off the lists, its body ignored,
// without a message.
TEST_F(Kelvo_Lift, TheLiftBlock)
{
	auto Block = [](u32 uVersion, u32 uFlags, u32 uProxy) {
		W::LiftBlock xBlock;
		xBlock.m_uVersion = uVersion;
		xBlock.m_uFlags = uFlags;
		xBlock.m_fProgress = 0.5f;
		xBlock.m_uSpline = BC_Lift;
		xBlock.m_uGotoNode = LiftD;
		xBlock.m_iProxy = s32(uProxy);
		return W::LiftBlockRecord(xBlock);
	};
	for (u32 uVersion : {0u, 1u, 2u})
	{
		const std::vector<u8> aucBlock = Block(uVersion, 0x82000000u, 1);
		auto* pxLift = new Lift;
		Kelvo_BE_Cursor xCursor(aucBlock.data(), u32(aucBlock.size()));
		pxLift->InitialiseFromChunkBuffer(xCursor);
		EXPECT_FALSE(xCursor.Failed()) << uVersion;
		EXPECT_EQ(xCursor.Offset(), aucBlock.size()) << uVersion;
		EXPECT_EQ(pxLift->m_uLiftFlags, 0x82000000u);
		EXPECT_EQ(pxLift->m_fProgress, 0.5f);
		EXPECT_EQ(pxLift->m_uSpline, BC_Lift);
		EXPECT_EQ(pxLift->m_uGotoNodeGuid, uVersion >= 1 ? LiftD : 999u);
		EXPECT_EQ(pxLift->m_pxDynamicObject->GetCollisionProxy(), uVersion == 2 ? COLLISION_PROXY_SPHERE : COLLISION_PROXY_OBB);
		Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(aucBlock.data()), u32(aucBlock.size()));
		auto* pxStreamed = new Lift;
		pxStreamed->ReadFromChunkStream(xIn);
		EXPECT_FALSE(xIn.HasReadFailed());
		EXPECT_EQ(pxStreamed->m_uSpline, BC_Lift);
		if (uVersion == 2)
		{
			EXPECT_EQ(Saved(*pxLift), aucBlock);
		}
	}

	const int iLive = LiveMessages();
	const std::vector<u8> aucInactive = Block(2, 0x02000000u, 0);
	auto* pxInactive = new Lift;
	Kelvo_BE_Cursor xCursor(aucInactive.data(), u32(aucInactive.size()));
	pxInactive->InitialiseFromChunkBuffer(xCursor);
	EXPECT_FALSE(pxInactive->IsActive());
	EXPECT_NE(pxInactive->m_uPhysicalObjectFlags & Lift::kuFlagHidden, 0u);
	EXPECT_TRUE(pxInactive->m_pxDynamicObject->IsIgnore());
	EXPECT_EQ(pxInactive->GetClientUpdateMode(), -1);
	EXPECT_EQ(LiveMessages(), iLive) << "no message sent";

	for (u32 uProxy : {4u, 0xFFFFFFFFu})
	{
		Test_LogCapture xLog;
		const std::vector<u8> aucBad = Block(2, 0x80000000u, uProxy);
		auto* pxBad = new Lift;
		Kelvo_BE_Cursor xBad(aucBad.data(), u32(aucBad.size()));
		pxBad->InitialiseFromChunkBuffer(xBad);
		EXPECT_TRUE(xBad.Failed()) << uProxy;
		ASSERT_FALSE(xLog.Lines().empty());
		EXPECT_NE(xLog.Lines().back().find("collision proxy"), std::string::npos) << xLog.Lines().back();
	}
}

// Every request sends message 90 with the physical object's update; the client lift takes 90 and
// nothing else.
TEST_F(Kelvo_Lift, ClientUpdatesAndTheClientLift)
{
	Lift* pxLift = MakeLift(AB_Lift, 0.0f);
	pxLift->Update();
	Kelvo_Entity_System::NextClientGuid = pxLift->GetGuid();
	auto* pxTwin = new Kelvo_ClientEntity_Lift;
	EXPECT_EQ(pxTwin->GetClassification(), 21);
	EXPECT_FALSE(Deliver(*pxTwin, 68));
	for (int i = 0; i < 2; ++i)
	{
		pxLift->Update();
		pxLift->MakeClientUpdateMessage();
		Kelvo_Network::Update();
		EXPECT_NEAR(pxTwin->GetCurrentPosition().x, pxLift->GetPosition().x, 1e-6f) << i;
	}
	EXPECT_NEAR(pxTwin->GetCurrentPosition().x, 0.375f, 1e-5f);
}
