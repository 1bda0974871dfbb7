// The entity system: GUID counters, the destroy list and its overflow, the update walks, delivery to
// server and client entities with the bound on nested deliveries, rendering, line of sight, post-load
// initialising and the reset.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"

namespace
{
using Kelvo_EntitySystem = Kelvo_EntityTest;
typedef std::vector<std::string> Seen_t;

TEST_F(Kelvo_EntitySystem, GuidCountersStartAt200000AndStepPastLoadedGuids)
{
	EXPECT_EQ((new Kelvo_EntityTest_Server(999, 5))->GetGuid(), 200000u);
	EXPECT_EQ(Kelvo_Entity_System::GetCreatedByGameGuid(), 200001u);
	Kelvo_Entity_System::RegisterGameCreatedGuid(150000);
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 200002u);
	Kelvo_Entity_System::RegisterGameCreatedGuid(250000);
	EXPECT_EQ((new Kelvo_EntityTest_Server(999, 5))->GetGuid(), 250001u);

	Kelvo_Entity_System::NextClientGuid = 250001;
	EXPECT_EQ((new Kelvo_EntityTest_Client(300, 5))->GetGuid(), 300u);
	EXPECT_EQ(Kelvo_Entity_System::NextClientGuid, 250001u) << "a client entity with a GUID leaves it alone";
	EXPECT_EQ((new Kelvo_EntityTest_Client(5))->GetGuid(), 250001u);
	EXPECT_EQ(Kelvo_Entity_System::NextClientGuid, 999u);
	EXPECT_EQ((new Kelvo_EntityTest_Client(5))->GetGuid(), 999u);

	Kelvo_Entity_System::Shutdown();
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 250002u) << "shutdown leaves the counters";
	Kelvo_Entity_System::Reset();
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 200000u);
}

// Sixteen listed and a seventeenth marked: the overflow makes the flush scan, servers first, and
// every marked entity goes; the live ones stay.
TEST_F(Kelvo_EntitySystem, TheSeventeenthDestroyedEntityOverflowsTheListAndNoneIsLost)
{
	std::vector<Kelvo_Entity*> apxMarked;
	for (u32 i = 0; i < 9; ++i)
		apxMarked.push_back(new Kelvo_EntityTest_Client(500 + i, 3));
	for (u32 i = 0; i < 8; ++i)
		apxMarked.push_back(new Kelvo_EntityTest_Server(300 + i, u16(8 - i)));
	new Kelvo_EntityTest_Server(400, 1);
	for (Kelvo_Entity* pxEntity : apxMarked)
		pxEntity->SetAsDestroyed();
	EXPECT_EQ(g_uDestroyListLen, 16u);
	EXPECT_TRUE(g_bExceededMaxListLen);
	Kelvo_Entity_System::FlushDestroyList();
	const Seen_t axDeleted = Seen('D');
	ASSERT_EQ(axDeleted.size(), 17u);
	EXPECT_EQ(Seen_t(axDeleted.begin(), axDeleted.begin() + 3), (Seen_t{"S1:307", "S2:306", "S3:305"}))
		<< "servers first, in ascending classification";
	EXPECT_EQ(axDeleted.back()[0], 'C');
	EXPECT_FALSE(g_bExceededMaxListLen);
	EXPECT_EQ(g_uDestroyListLen, 0u);
	EXPECT_NE(Kelvo_Entity_Server::s_xList.Find(400), nullptr);
}

// A destructor that marks another entity destroyed has it deleted in the same flush.
TEST_F(Kelvo_EntitySystem, DeletionsChainedByDestructorsGoInTheSameFlush)
{
	auto* pxFirst = new Kelvo_EntityTest_Server(300, 5);
	auto* pxSecond = new Kelvo_EntityTest_Client(301, 5);
	auto* pxThird = new Kelvo_EntityTest_Server(302, 5);
	pxFirst->m_fnOnDelete = [pxSecond] { pxSecond->SetAsDestroyed(); };
	pxSecond->m_fnOnDelete = [pxThird] { pxThird->SetAsDestroyed(); };
	pxFirst->SetAsDestroyed();
	pxFirst->SetAsDestroyed();
	EXPECT_EQ(g_uDestroyListLen, 1u) << "a second mark is ignored";
	Kelvo_Entity_System::FlushDestroyList();
	EXPECT_EQ(Seen('D'), (Seen_t{"S5:300", "C5:301", "S5:302"}));
	EXPECT_EQ(g_uDestroyListLen, 0u);
}

// A destructor that deletes another listed entity itself takes it off the list, so that the flush
// does not delete it a second time; also after an overflow, when the flush scans the registries.
TEST_F(Kelvo_EntitySystem, AnEntityDeletedByAnotherDuringTheFlushIsDeletedOnce)
{
	for (const bool bOverflow : {false, true})
	{
		auto* pxVictim = new Kelvo_EntityTest_Server(300, 5);
		auto* pxKiller = new Kelvo_EntityTest_Server(301, 4);
		pxKiller->m_fnOnDelete = [pxVictim] { delete pxVictim; };
		pxVictim->SetAsDestroyed();
		pxKiller->SetAsDestroyed(); // listed last, so deleted first
		for (u32 i = 0; bOverflow && i < Kelvo_Entity_System::DESTROY_LIST_SIZE; ++i)
			(new Kelvo_EntityTest_Client(500 + i, 3))->SetAsDestroyed();
		EXPECT_EQ(g_bExceededMaxListLen, bOverflow);
		Kelvo_Entity_System::FlushDestroyList();
		const Seen_t axDeleted = Seen('D');
		EXPECT_EQ(std::count(axDeleted.begin(), axDeleted.end(), "S5:300"), 1) << "overflow " << bOverflow;
		EXPECT_EQ(std::count(axDeleted.begin(), axDeleted.end(), "S4:301"), 1) << "overflow " << bOverflow;
		EXPECT_EQ(g_uDestroyListLen, 0u);
		g_axEntityTestLog.clear();
	}
}

// Servers before clients, each in ascending classification; an entity marked during the walk is not
// updated after and goes at the end of the update; an unclassified one is never walked.
TEST_F(Kelvo_EntitySystem, TheUpdateWalksServersThenClientsInClassificationOrder)
{
	auto* pxMarker = new Kelvo_EntityTest_Server(300, 2);
	new Kelvo_EntityTest_Server(301, 9);
	new Kelvo_EntityTest_Server(302, 0);
	auto* pxVictim = new Kelvo_EntityTest_Server(303, 4);
	new Kelvo_EntityTest_Client(300, 2);
	new Kelvo_EntityTest_Client(304, 1);
	pxMarker->m_fnOnUpdate = [pxVictim](Kelvo_EntityTest_Server&) { pxVictim->SetAsDestroyed(); };
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), (Seen_t{"S2:300", "S9:301", "C1:304", "C2:300"}));
	EXPECT_EQ(Seen('D'), (Seen_t{"S4:303"}));
	EXPECT_EQ(Kelvo_Entity_System::GetNumEntitiesUpdating(), 2);
	EXPECT_NE(Kelvo_Entity_Server::s_xList.Find(302), nullptr) << "an unclassified entity is found by its GUID";
	delete Kelvo_Entity_Server::s_xList.Find(302);

	Kelvo_Network::Shutdown();
	StartNetwork(false, true);
	Clear();
	Kelvo_Entity_System::Update();
	EXPECT_EQ(Seen('U'), (Seen_t{"C1:304", "C2:300"})) << "a machine without a server updates its clients only";
}

// The client twin of the sending server entity (GUID From): one marked destroyed takes the message
// as handled and gets nothing; a missing one is asked of the creation, which makes none yet; while
// everything is being deleted nothing is asked.
TEST_F(Kelvo_EntitySystem, ClientDeliveryByTheSendersGuid)
{
	new Kelvo_EntityTest_Client(300, 5);
	auto* pxDead = new Kelvo_EntityTest_Client(301, 5);
	pxDead->SetAsDestroyed();
	const struct
	{
		u32 m_uFrom;
		bool m_bAnswer;
		Seen_t m_axSeen;
	} axCases[] = {
		{300, true, {"C5:300"}},
		{301, true, {}},
		{302, false, {}},
		{999, false, {}},
	};
	for (const auto& rxCase : axCases)
	{
		Clear();
		Kelvo_Message* pxMsg = Make(90, Kelvo_Network::TO_CLIENT_ENTITY, rxCase.m_uFrom);
		EXPECT_EQ(Kelvo_Entity_System::DeliverMessageToClientEntity(pxMsg), rxCase.m_bAnswer) << rxCase.m_uFrom;
		EXPECT_EQ(Seen('M'), rxCase.m_axSeen) << rxCase.m_uFrom;
		EXPECT_EQ(Kelvo_Entity_System::NextClientGuid, 999u);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	g_bCurrentlyDestroyingAllEntities = true;
	Kelvo_Message* pxMsg = Make(90, Kelvo_Network::TO_CLIENT_ENTITY, 302);
	EXPECT_FALSE(Kelvo_Entity_System::DeliverMessageToClientEntity(pxMsg));
	g_bCurrentlyDestroyingAllEntities = false;
	Kelvo_Network::DestroyMessage(pxMsg);
}

bool MetaHook(const Kelvo_Message* pxMsg) { return pxMsg->To == 2010; }

// The game's hook answers first; then the live entity of the GUID To; nothing without a server.
TEST_F(Kelvo_EntitySystem, ServerDeliveryAsksTheGameFirstAndPassesOverDestroyedEntities)
{
	new Kelvo_EntityTest_Server(2010, 5);
	new Kelvo_EntityTest_Server(300, 5);
	(new Kelvo_EntityTest_Server(301, 5))->SetAsDestroyed();
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = MetaHook;
	const struct
	{
		u32 m_uTo;
		bool m_bAnswer;
		Seen_t m_axSeen;
	} axCases[] = {{2010, true, {}}, {300, true, {"S5:300"}}, {301, false, {}}, {302, false, {}}, {999, false, {}}};
	for (const auto& rxCase : axCases)
	{
		Clear();
		Kelvo_Message* pxMsg = Make(5, rxCase.m_uTo, 999);
		EXPECT_EQ(Kelvo_Entity_System::DeliverMessageToServerEntity(pxMsg), rxCase.m_bAnswer) << rxCase.m_uTo;
		EXPECT_EQ(Seen('M'), rxCase.m_axSeen) << rxCase.m_uTo;
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	Kelvo_Network::Shutdown();
	StartNetwork(false, true);
	Kelvo_Message* pxMsg = Make(5, 300, 999);
	EXPECT_FALSE(Kelvo_Entity_System::DeliverMessageToServerEntity(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
}

// Two entities that answer each other's message at once loop through the entity system; the loop
// ends at the bound, with a line naming the message, its receiver and its sender.
TEST_F(Kelvo_EntitySystem, NestedDeliveriesAreBounded)
{
	auto* pxA = new Kelvo_EntityTest_Server(300, 5);
	auto* pxB = new Kelvo_EntityTest_Server(301, 5);
	auto Answer = [](Kelvo_EntityTest_Server& rxSelf, const Kelvo_Message* pxMsg) {
		rxSelf.Send(Kelvo_Network::CreateMessage(pxMsg->GetMsgID(), 0, 0, nullptr), pxMsg->From);
	};
	pxA->m_fnOnMessage = Answer;
	pxB->m_fnOnMessage = Answer;
	::testing::internal::CaptureStderr();
	pxA->Send(Kelvo_Network::CreateMessage(44, 0, 0, nullptr), 301);
	const std::string xOutput = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(Seen('M').size(), Kelvo_Entity_System::MAX_DELIVERY_DEPTH);
	EXPECT_NE(xOutput.find("Message 44 to 301 from 300 refused: deliveries are nested 32 deep"), std::string::npos)
		<< xOutput;
	EXPECT_EQ(LiveMessages(), 0);
	Clear();
	pxA->m_fnOnMessage = nullptr;
	SendTo(44, 300);
	EXPECT_EQ(Seen('M').size(), 1u) << "the bound is a depth: deliveries go on afterwards";
}

// The render walk draws the renderables on the list that are not marked destroyed, in ascending
// classification, and counts them; BeginRender starts the count and the sorted queue.
TEST_F(Kelvo_EntitySystem, RenderDrawsAndCountsTheVisibleRenderables)
{
	Kelvo_EntityTest_Renderable::Make(4, 300);
	Kelvo_EntityTest_Renderable::Make(2, 301);
	Kelvo_EntityTest_Renderable::Make(3, 302)->SetInvisibleByCutscene(true);
	Kelvo_EntityTest_Renderable::Make(1, 303)->SetAsDestroyed();
	Kelvo_Entity_System::s_iNumRenderableEntities = 7;
	Kelvo_Entity_System::BeginRender();
	EXPECT_EQ(Kelvo_Entity_System::GetNumRenderableEntities(), 0);
	EXPECT_TRUE(Kelvo_SortedRender::IsActive());
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	EXPECT_EQ(Seen('R'), (Seen_t{"C2:301", "C4:300"}));
	EXPECT_EQ(Kelvo_Entity_System::GetNumRenderableEntities(), 2);
}

class TestPhysicalObject : public Kelvo_ServerEntity_PhysicalObject
{
public:
	TestPhysicalObject() : Kelvo_ServerEntity_PhysicalObject(0) { Classification = 7; }
	bool LOSTest(const Kelvo_LOS_InputData*, Kelvo_LOS_OutputData*) const override
	{
		Kelvo_EntityTest_Record('L', 'S', *this);
		return false;
	}
};

// Where a client runs, every renderable (visible or not) is offered the ray; elsewhere every server
// physical object. The ignored GUID and entities marked destroyed are passed over.
TEST_F(Kelvo_EntitySystem, LineOfSightGoesToRenderablesOrToPhysicalObjects)
{
	Kelvo_EntityTest_Renderable::Make(4, 300);
	Kelvo_EntityTest_Renderable::Make(2, 301)->SetInvisibleByPhysicalFlag(true);
	Kelvo_EntityTest_Renderable::Make(3, 302);
	Kelvo_EntityTest_Renderable::Make(1, 303)->SetAsDestroyed();
	auto* pxObject = new TestPhysicalObject;
	Kelvo_LOS_InputData xIn;
	xIn.Initialise(Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(0, 0, 1), 302, 10.0f);
	Kelvo_LOS_OutputData xOut;
	xOut.Reset(10.0f);
	Kelvo_Entity_System::FindEntityInLOS(&xIn, nullptr);
	Kelvo_Entity_System::FindEntityInLOS(nullptr, &xOut);
	EXPECT_EQ(Seen('L'), Seen_t{});
	Kelvo_Entity_System::FindEntityInLOS(&xIn, &xOut);
	EXPECT_EQ(Seen('L'), (Seen_t{"C2:301", "C4:300"}));
	Kelvo_Network::Shutdown();
	StartNetwork(true, false);
	Clear();
	Kelvo_Entity_System::FindEntityInLOS(&xIn, &xOut);
	EXPECT_EQ(Seen('L'), (Seen_t{"S7:" + std::to_string(pxObject->GetGuid())}));
}

TEST_F(Kelvo_EntitySystem, PostLoadInitialiseVisitsServerEntitiesInAscendingClassification)
{
	new Kelvo_EntityTest_Server(300, 9);
	new Kelvo_EntityTest_Server(301, 3);
	new Kelvo_EntityTest_Server(302, 5);
	Kelvo_Entity_System::PostLoadInitialise();
	EXPECT_EQ(Seen('P'), (Seen_t{"S3:301", "S5:302", "S9:300"}));
}

// The reset deletes client entities, then server entities, and empties every registry and the
// client-update list. An entity left at classification 0 outlives it, and the checking build says so.
TEST_F(Kelvo_EntitySystem, ResetDeletesEveryEntityClientsFirst)
{
	new Kelvo_EntityTest_Server(300, 2);
	new Kelvo_EntityTest_Client(300, 2);
	Kelvo_EntityTest_Renderable::Make(1, 301);
	(new Kelvo_EntityTest_Server(302, 1))->SetAsDestroyed();
	auto* pxUnclassified = new Kelvo_EntityTest_Server(303, 0);
	Kelvo_Entity_System::GetCreatedByGameGuid();
	::testing::internal::CaptureStderr();
	Kelvo_Entity_System::Reset();
	const std::string xOutput = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(Seen('D'), (Seen_t{"S1:302", "C1:301", "C2:300", "S2:300"}));
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(300), nullptr);
	EXPECT_EQ(Kelvo_Entity_Renderable::s_xList.Find(301), nullptr);
	EXPECT_EQ(Kelvo_Entity_Renderable::s_xRenderableList.GetClassificationList(), nullptr);
	EXPECT_EQ(Kelvo_Entity_Server::s_xUpdateableList.GetClassificationList(), nullptr);
	EXPECT_EQ(Kelvo_Entity_System::s_xPeriodicClientUpdateList.GetNumNodes(), 0u) << "freed, the unclassified one's too";
	EXPECT_EQ(Kelvo_Entity_System::NextGameCreatedGuid, 200000u);
#ifdef KELVO_HEAVY_CHECKS
	EXPECT_NE(xOutput.find("Server entity 303 was left behind by the reset"), std::string::npos) << xOutput;
#endif
	delete pxUnclassified;
}
} // namespace
