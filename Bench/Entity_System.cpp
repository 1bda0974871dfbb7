// The entity system per frame, on a level of 5,000 server entities over 60 classifications of which
// half update every frame and 1,000 have a drawn client twin: the update walk (servers and clients,
// then the destroy list), the client-update cycle at the end of the frame (every listed server
// entity's turn; those with a twin send it message 90), the render walk, and GUID lookups.
#include <benchmark/benchmark.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
constexpr u32 kuEntities = 5000;
constexpr u32 kuTwins = 1000;
constexpr u32 kuClassifications = 60;
u32 g_uWork = 0;

class Server : public Kelvo_Entity_Server
{
public:
	Server(u32 uGuid, u16 usClassification, bool bHasTwin) : Kelvo_Entity_Server(uGuid), m_bHasTwin(bHasTwin)
	{
		Classification = usClassification;
	}
	void Update() override { ++g_uWork; }
	void MakeClientUpdateMessage() override
	{
		++g_uWork;
		if (m_bHasTwin)
			Send(Kelvo_Network::CreateMessage(90, 0, Classification, nullptr), Kelvo_Network::TO_CLIENT_ENTITY);
	}

private:
	bool m_bHasTwin;
};

class Twin : public Kelvo_Entity_Renderable
{
public:
	explicit Twin(u16 usClassification) { Classification = usClassification; }
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		g_uWork += pxMsg->GetMsgID();
		return true;
	}
	void Render() override { ++g_uWork; }
};

void ServerHandler(const Kelvo_Message*) {}

// The level: GUIDs from 1000 up (as level data gives them), classifications spread evenly.
class Level
{
public:
	Level()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, ServerHandler, ServerHandler, 2, 2, 1, nullptr);
		for (u32 i = 0; i < kuEntities; ++i)
		{
			const u16 usClassification = u16(i % kuClassifications + 1);
			Server* pxServer = new Server(1000 + i, usClassification, i < kuTwins);
			if (i % 2)
				pxServer->SetNeverUpdates(true);
			if (i < kuTwins)
			{
				Kelvo_Entity_System::NextClientGuid = 1000 + i;
				new Twin(usClassification);
			}
		}
		Kelvo_Entity_System::Update(); // sorts every entity into its classification
	}
	~Level()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
	}
};

void BM_EntitySystem_UpdateWalk(benchmark::State& rxState)
{
	Level xLevel;
	for (auto _ : rxState)
		Kelvo_Entity_System::Update();
	benchmark::DoNotOptimize(g_uWork);
	rxState.SetItemsProcessed(rxState.iterations() * (kuEntities / 2));
}
BENCHMARK(BM_EntitySystem_UpdateWalk);

void BM_EntitySystem_ClientUpdateCycle(benchmark::State& rxState)
{
	Level xLevel;
	for (auto _ : rxState)
		Kelvo_Entity_System::GetClientUpdates(true);
	benchmark::DoNotOptimize(g_uWork);
	rxState.SetItemsProcessed(rxState.iterations() * kuEntities);
}
BENCHMARK(BM_EntitySystem_ClientUpdateCycle);

void BM_EntitySystem_RenderWalk(benchmark::State& rxState)
{
	Level xLevel;
	for (auto _ : rxState)
	{
		Kelvo_Entity_System::BeginRender();
		Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	}
	benchmark::DoNotOptimize(g_uWork);
	rxState.SetItemsProcessed(rxState.iterations() * kuTwins);
}
BENCHMARK(BM_EntitySystem_RenderWalk);

// 10,000 lookups of live GUIDs spread over the level, each as server delivery makes it.
void BM_EntitySystem_GuidLookups(benchmark::State& rxState)
{
	Level xLevel;
	for (auto _ : rxState)
	{
		u32 uFound = 0;
		for (u32 i = 0; i < 10000; ++i)
			uFound += Kelvo_Entity_Server::s_xList.Find(1000 + (i * 7919u) % kuEntities) != nullptr;
		benchmark::DoNotOptimize(uFound);
	}
	rxState.SetItemsProcessed(rxState.iterations() * 10000);
}
BENCHMARK(BM_EntitySystem_GuidLookups);
} // namespace

BENCHMARK_MAIN();
