// The AI system's frame step over a level's brains: 64 game brains, each running a tree of three
// levels (a root, two children, four grandchildren) that does a little arithmetic in each update; one
// Quor_System::Update is every brain's per-frame update and the schedulers' share of behaviour
// updates. Reported per brain.
#include <benchmark/benchmark.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
class Node : public Quor_Behaviour
{
public:
	Node() : Quor_Behaviour(900) {}
	void PerFrameUpdate(float fTimeslice) override { m_fTime += fTimeslice; }
	void Update(float fTimeslice) override { m_fTime = m_fTime * 0.5f + fTimeslice; }
	float m_fTime = 0.0f;
};

// Seven nodes: a root, two children and two grandchildren under each.
struct Tree
{
	Node m_axNodes[7];
	Tree()
	{
		for (int i = 1; i < 7; ++i)
			m_axNodes[(i - 1) / 2].LinkChild(&m_axNodes[i]);
	}
};

void BM_AISystemUpdate(benchmark::State& rxState)
{
	const int iBrains = static_cast<int>(rxState.range(0));
	Kelvo_Timers::Reset();
	Kelvo_Timers::s_fLocalScaledTime = 0.0f;
	Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	Quor_System::Initialise();
	std::vector<Tree> axTrees(iBrains);
	std::vector<Quor_Project_Brain*> apxBrains;
	for (int i = 0; i < iBrains; ++i)
	{
		apxBrains.push_back(new Quor_Project_Brain(nullptr));
		apxBrains.back()->Initialise();
		apxBrains.back()->PushBehaviour(&axTrees[i].m_axNodes[0]);
	}
	for (auto _ : rxState)
	{
		Kelvo_Timers::s_fLocalScaledTime += 1.0f / 60.0f;
		Quor_System::Update();
	}
	// Seconds per brain (shown with its unit prefix, "u" for microseconds).
	rxState.counters["per_brain"] =
		benchmark::Counter(double(rxState.iterations()) * iBrains, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	for (int i = 0; i < iBrains; ++i)
	{
		apxBrains[i]->m_pxFirstBehaviour = nullptr; // the trees are the benchmark's, not the pool's
		apxBrains[i]->Shutdown();
		delete apxBrains[i];
	}
	Quor_System::Shutdown();
}
BENCHMARK(BM_AISystemUpdate)->Arg(64);
} // namespace

BENCHMARK_MAIN();
