// A small world of entities run frame by frame over the real message layer on one machine, as the
// game's frame runs the entity system: the entity update, the message layer's update and end of frame
// (the periodic client updates), then the render walk.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"

namespace
{
typedef std::vector<std::string> Seen_t;

template <class T> int Count(const Kelvo_Hashed_List<T>& rxList)
{
	int iCount = 0;
	for (Kelvo_Hashed_List_ConstIt<T> xIt(rxList); !xIt.Done(); xIt.Next())
		++iCount;
	return iCount;
}

class Kelvo_EntityWorld : public Kelvo_EntityTest
{
protected:
	// Servers of classifications 9, 3, 3 and 12 (300 to 303) and one left unclassified (304); client
	// twins of 300 and 301 and a client of its own (310); renderables 320 (visible) and 321 (invisible).
	// The servers 300 and 301 send their twins client updates; the others have no twin and are taken
	// off the client-update list.
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		const std::pair<u32, u16> axServers[] = {{300, 9}, {301, 3}, {302, 3}, {303, 12}, {304, 0}};
		for (const auto& rxServer : axServers)
		{
			auto* pxServer = new Kelvo_EntityTest_Server(rxServer.first, rxServer.second);
			pxServer->m_bSendsClientUpdates = rxServer.first <= 301;
			if (!pxServer->m_bSendsClientUpdates)
				pxServer->SetNeverUpdateClient();
			m_apxServers.push_back(pxServer);
		}
		new Kelvo_EntityTest_Client(300, 9);
		new Kelvo_EntityTest_Client(301, 3);
		new Kelvo_EntityTest_Client(310, 1);
		Kelvo_EntityTest_Renderable::Make(4, 320);
		Kelvo_EntityTest_Renderable::Make(2, 321)->SetInvisibleByPhysicalFlag(true);
		Kelvo_Network::StartGame();
		Clear();
	}
	void TearDown() override
	{
		delete m_apxServers.back(); // the unclassified one, which the reset does not reach
		Kelvo_EntityTest::TearDown();
	}
	static void Frame()
	{
		Kelvo_Entity_System::Update();
		Kelvo_Network::Update();
		Kelvo_Network::EndOfFrameUpdate();
		Kelvo_Entity_System::BeginRender();
		Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	}
	// The log in order, as "U S3:301" (what, side, classification, GUID), with "#90" for a message ID.
	static Seen_t Log()
	{
		Seen_t axLog;
		for (const Kelvo_EntityTest_Event& rxEvent : g_axEntityTestLog)
		{
			std::string x = std::string(1, rxEvent.m_cWhat) + " " + rxEvent.m_cSide +
							std::to_string(rxEvent.m_usClassification) + ":" + std::to_string(rxEvent.m_uGuid);
			if (rxEvent.m_cWhat == 'M')
				x += " #" + std::to_string(rxEvent.m_usMsgID);
			axLog.push_back(x);
		}
		return axLog;
	}

	std::vector<Kelvo_EntityTest_Server*> m_apxServers;
};

// Every server update comes before every client update, each side in ascending classification (302
// before 301: a bucket holds its newest first) and the unclassified server never; at the end of the
// frame each server with a twin sends it message 90, in bucket order of the GUIDs; then the visible
// renderable is drawn. Every frame alike.
TEST_F(Kelvo_EntityWorld, AFrameUpdatesServersThenClientsThenSendsClientUpdatesThenDraws)
{
	const Seen_t axFrame = {"U S3:302",	 "U S3:301", "U S9:300",	  "U S12:303", "U C1:310", "U C3:301",
							"U C9:300",	 "C S9:300", "M C9:300 #90", "C S3:301",  "M C3:301 #90", "R C4:320"};
	for (int iFrame = 0; iFrame < 3; ++iFrame)
	{
		Frame();
		EXPECT_EQ(Log(), axFrame) << "frame " << iFrame;
		EXPECT_EQ(Kelvo_Entity_System::GetNumEntitiesUpdating(), 4);
		EXPECT_EQ(Kelvo_Entity_System::GetNumRenderableEntities(), 1);
		EXPECT_EQ(LiveMessages(), 0);
		Clear();
	}
}

// In one frame, 300's update sends message 2 to 301 and marks 17 further entities destroyed: 301 and
// its twin go at the end of that update with the 17, and the frame's client updates and later frames
// no longer see them. The reset then leaves every registry empty but for the unclassified entity.
TEST_F(Kelvo_EntityWorld, EntitiesMarkedInAFrameGoAtItsFlushAndTheResetEmptiesEverything)
{
	std::vector<Kelvo_Entity*> apxDoomed;
	for (u32 i = 0; i < 17; ++i)
		apxDoomed.push_back(i % 2 ? static_cast<Kelvo_Entity*>(new Kelvo_EntityTest_Server(400 + i, 20))
								  : new Kelvo_EntityTest_Client(400 + i, 20));
	m_apxServers[0]->m_fnOnUpdate = [&apxDoomed](Kelvo_EntityTest_Server& rxSelf) {
		rxSelf.Send(Kelvo_Network::CreateMessage(2, 0, 0, nullptr), 301);
		for (Kelvo_Entity* pxEntity : apxDoomed)
			pxEntity->SetAsDestroyed();
		rxSelf.m_fnOnUpdate = nullptr;
	};
	Clear();
	Frame();
	const Seen_t axLog = Log();
	const Seen_t axExpectedStart = {"U S3:302", "U S3:301", "U S9:300", "M S3:301 #2", "M C3:301 #2", "U S12:303"};
	ASSERT_GE(axLog.size(), axExpectedStart.size());
	EXPECT_EQ(Seen_t(axLog.begin(), axLog.begin() + 6), axExpectedStart);
	EXPECT_EQ(Seen('D').size(), 19u);
	EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(301), nullptr);
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(301), nullptr);
	EXPECT_EQ(Count(Kelvo_Entity_Server::s_xList.GetHashedList()), 4);
	EXPECT_EQ(Count(Kelvo_Entity_Client::s_xList.GetHashedList()), 4);
	EXPECT_EQ(Seen('C'), (Seen_t{"S9:300"}));
	Clear();
	Frame();
	EXPECT_EQ(Seen('U'), (Seen_t{"S3:302", "S9:300", "S12:303", "C1:310", "C9:300"}));

	Kelvo_Entity_System::Reset();
	EXPECT_EQ(Count(Kelvo_Entity_Server::s_xList.GetHashedList()), 1);
	delete m_apxServers.back();
	m_apxServers.back() = nullptr;
	EXPECT_EQ(Count(Kelvo_Entity_Server::s_xList.GetHashedList()), 0);
	EXPECT_EQ(Kelvo_Entity_Server::s_xList.GetClassifiedList().GetClassificationList(), nullptr);
	EXPECT_EQ(Kelvo_Entity_Server::s_xUpdateableList.GetClassificationList(), nullptr);
	EXPECT_EQ(Count(Kelvo_Entity_Client::s_xList.GetHashedList()), 0);
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.GetClassifiedList().GetClassificationList(), nullptr);
	EXPECT_EQ(Kelvo_Entity_Client::s_xUpdateableList.GetClassificationList(), nullptr);
	EXPECT_EQ(Count(Kelvo_Entity_Renderable::s_xList.GetHashedList()), 0);
	EXPECT_EQ(Kelvo_Entity_Renderable::s_xRenderableList.GetClassificationList(), nullptr);
	EXPECT_EQ(Kelvo_Entity_System::s_xPeriodicClientUpdateList.GetNumNodes(), 0u);
}
} // namespace
