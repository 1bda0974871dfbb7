// The periodic client-update list: the share of a cycle per call and its resumption, bursts and
// heartbeats, removal during a visit, and entities sharing a GUID.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"

namespace
{
using Kelvo_PeriodicClientUpdates = Kelvo_EntityTest;
Kelvo_Entity_PeriodicClientUpdateList& List() { return Kelvo_Entity_System::s_xPeriodicClientUpdateList; }

std::vector<Kelvo_EntityTest_Server*> MakeServers(u32 uCount)
{
	std::vector<Kelvo_EntityTest_Server*> apxServers;
	for (u32 i = 0; i < uCount; ++i)
		apxServers.push_back(new Kelvo_EntityTest_Server(300 + i, 5));
	return apxServers;
}

size_t Made() { return Kelvo_EntityTest_Seen('C').size(); }

// The share is the listed count over a tenth of the frame rate, rounded half away from zero, and is
// worked out again while it is 0.
TEST_F(Kelvo_PeriodicClientUpdates, EachCallVisitsItsShareAndResumesWhereTheLastStopped)
{
	const struct
	{
		u32 m_uEntities;
		u32 m_uShare;
	} axCases[] = {{60, 10}, {7, 1}, {2, 0}, {0, 0}};
	for (const auto& rxCase : axCases)
	{
		MakeServers(rxCase.m_uEntities);
		Clear();
		List().DoSomeClientUpdates();
		EXPECT_EQ(List().GetNumUpdatesPerFrame(), rxCase.m_uShare) << rxCase.m_uEntities;
		EXPECT_EQ(Made(), rxCase.m_uShare) << rxCase.m_uEntities;
		Kelvo_Entity_System::Reset();
	}
	MakeServers(60);
	Clear();
	for (int i = 0; i < 7; ++i)
		List().DoSomeClientUpdates();
	std::vector<std::string> axMade = Seen('C');
	EXPECT_EQ(axMade.size(), 60u) << "six calls visit each entity once, the seventh none";
	std::sort(axMade.begin(), axMade.end());
	EXPECT_EQ(std::unique(axMade.begin(), axMade.end()), axMade.end());
	EXPECT_EQ(List().GetLastHashIndex(), 32u);
	Clear();
	List().FinishClientUpdates();
	EXPECT_EQ(Made(), 0u) << "the cycle was over";
	List().DoSomeClientUpdates();
	List().DoSomeClientUpdates();
	List().FinishClientUpdates();
	EXPECT_EQ(Made(), 60u) << "a new cycle, finished by the forced finish";
	List().FinishClientUpdates();
	EXPECT_EQ(Made(), 120u);
}

// On a single machine a burst is one more update, after which the entity is off the list; mode always
// is not changed by a request.
TEST_F(Kelvo_PeriodicClientUpdates, OnOneMachineABurstEndsInRemoval)
{
	auto* pxEntity = new Kelvo_EntityTest_Server(300, 5);
	EXPECT_EQ(pxEntity->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Always);
	pxEntity->RequestClientUpdate();
	EXPECT_EQ(pxEntity->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Always);
	pxEntity->SetNeverUpdateClient();
	EXPECT_EQ(pxEntity->GetClientUpdateMode(), -1);
	List().FinishClientUpdates();
	EXPECT_EQ(Made(), 0u);
	pxEntity->RequestClientUpdate();
	EXPECT_EQ(pxEntity->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Burst);
	for (int i = 0; i < 3; ++i)
		List().FinishClientUpdates();
	EXPECT_EQ(Made(), 1u);
	EXPECT_EQ(pxEntity->GetClientUpdateMode(), -1);
	pxEntity->SetAlwaysUpdateClient(false);
	EXPECT_EQ(pxEntity->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Burst);
	pxEntity->SetAlwaysUpdateClient(true);
	List().FinishClientUpdates();
	List().FinishClientUpdates();
	EXPECT_EQ(Made(), 3u);
}

// With the external network a burst is 5 updates, then heartbeats: the first 100 to 5,000 ms later
// (from the seeded generator), then every 5,000 ms.
TEST_F(Kelvo_PeriodicClientUpdates, WithTheExternalNetworkABurstEndsInHeartbeats)
{
	Kelvo_Network::s_bExternalNetworkActive = true;
	Kelvo_Random::s_xSeededGenerator.Seed(-1, 0);
	Kelvo_RandomGenerator xExpected(-1, 0);
	const u32 uFirst = 1000 + 100 + xExpected.Next() % 4901;
	auto* pxEntity = new Kelvo_EntityTest_Server(300, 5);
	pxEntity->SetAlwaysUpdateClient(false);
	Kelvo_Timers::s_uMilliSecondsSinceStart = 1000;
	for (int i = 0; i < 7; ++i)
		List().FinishClientUpdates();
	EXPECT_EQ(Made(), 5u);
	EXPECT_EQ(pxEntity->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Heartbeat);
	const u32 auTimes[] = {uFirst - 1, uFirst, uFirst + 1, uFirst + 4999, uFirst + 5000};
	const size_t auMade[] = {5, 6, 6, 6, 7};
	for (size_t i = 0; i < std::size(auTimes); ++i)
	{
		Kelvo_Timers::s_uMilliSecondsSinceStart = auTimes[i];
		List().FinishClientUpdates();
		EXPECT_EQ(Made(), auMade[i]) << auTimes[i];
	}
	EXPECT_GE(uFirst, 1100u);
	EXPECT_LE(uFirst, 6000u);
	Kelvo_Timers::s_uMilliSecondsSinceStart = 0;
}

// An entity may take itself, and others, off the list while building its message; an entity marked
// destroyed is visited without an update and stays listed.
TEST_F(Kelvo_PeriodicClientUpdates, EntitiesMayLeaveTheListDuringAVisit)
{
	// 300 and 332 share bucket 12 (332 at its head); 301 is alone in bucket 13.
	auto* pxLeaver = new Kelvo_EntityTest_Server(300, 5);
	auto* pxVictim = new Kelvo_EntityTest_Server(301, 5);
	auto* pxSelfRemover = new Kelvo_EntityTest_Server(332, 5);
	auto* pxDestroyed = new Kelvo_EntityTest_Server(302, 5);
	pxDestroyed->SetAsDestroyed();
	pxSelfRemover->m_fnOnClientUpdate = [](Kelvo_EntityTest_Server& rxSelf) { rxSelf.SetNeverUpdateClient(); };
	pxLeaver->m_fnOnClientUpdate = [pxVictim](Kelvo_EntityTest_Server&) { pxVictim->SetNeverUpdateClient(); };
	List().FinishClientUpdates();
	EXPECT_EQ(Seen('C'), (std::vector<std::string>{"S5:332", "S5:300"}));
	EXPECT_EQ(List().GetNumNodes(), 2u);
	EXPECT_EQ(pxDestroyed->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Always);
}

// Two live entities may share a GUID (a level chunk may overwrite a live entity): deleting one leaves
// the other's node, which is visited on.
TEST_F(Kelvo_PeriodicClientUpdates, EntitiesSharingAGuidKeepTheirOwnNodes)
{
	auto* pxFirst = new Kelvo_EntityTest_Server(300, 5);
	new Kelvo_EntityTest_Server(300, 6);
	delete pxFirst;
	Clear();
	List().FinishClientUpdates();
	EXPECT_EQ(Seen('C'), (std::vector<std::string>{"S6:300"}));
	EXPECT_EQ(List().GetNumNodes(), 1u);
}
} // namespace
