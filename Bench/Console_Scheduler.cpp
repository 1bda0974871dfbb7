// Per-frame work of this area: the menus and the HUD read console variables by name every frame,
// and the AI's scheduler updates once per frame over every brain of a level.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Callback_Float.h"
#include "Kelvo/Independent/Core/Kelvo_Scheduler.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

namespace
{
// A console with a few hundred variables, as a level has.
struct Registry
{
	std::vector<std::u16string> m_axNames;
	std::vector<int> m_aiValues;

	explicit Registry(int iCount) : m_aiValues(iCount)
	{
		Kelvo_CommandConsole::EarlyInitialise();
		for (int i = 0; i < iCount; ++i)
		{
			const std::string xName = "HUD.Player" + std::to_string(i % 2) + ".Counter" + std::to_string(i);
			m_axNames.emplace_back(xName.begin(), xName.end());
			Kelvo_CommandConsole::AddVar(m_axNames.back().c_str(), &m_aiValues[i], 0, 1000000,
										 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
		}
	}
	~Registry() { Kelvo_CommandConsole::Shutdown(); }
};

void BM_GetIntValueByName(benchmark::State& rxState)
{
	Registry xRegistry(static_cast<int>(rxState.range(0)));
	for (auto _ : rxState)
		benchmark::DoNotOptimize(Kelvo_CommandConsole_VarRepository::GetIntValue("HUD.Player1.Counter7"));
}
BENCHMARK(BM_GetIntValueByName)->Arg(50)->Arg(500);

void BM_SetIntValueByName(benchmark::State& rxState)
{
	Registry xRegistry(500);
	int i = 0;
	for (auto _ : rxState)
		benchmark::DoNotOptimize(Kelvo_CommandConsole_VarRepository::SetIntValue("HUD.Player1.Counter7", ++i & 1023));
}
BENCHMARK(BM_SetIntValueByName);

struct Brain
{
	float m_fSum = 0.0f;
	void Think(float fPeriod) { m_fSum += fPeriod; }
};

// Brains thinking every 0.1 to 0.5 s of game time at 60 frames a second.
void BM_SchedulerUpdate(benchmark::State& rxState)
{
	const int iBrains = static_cast<int>(rxState.range(0));
	std::vector<Brain> axBrains(iBrains);
	Kelvo_Timers::Reset();
	Kelvo_Timers::s_fLocalScaledTime = 0.0f;
	Kelvo_Scheduler xScheduler;
	for (int i = 0; i < iBrains; ++i)
	{
		const Kelvo_Callback_Float<Brain> xCallback(&axBrains[i], &Brain::Think);
		xScheduler.RegisterCallback(0.1f + 0.1f * static_cast<float>(i % 5), &xCallback);
	}
	for (auto _ : rxState)
	{
		Kelvo_Timers::s_fLocalScaledTime += 1.0f / 60.0f;
		xScheduler.Update();
	}
	rxState.counters["tasks/update"] = xScheduler.GetAvTasksPerFrame();
}
BENCHMARK(BM_SchedulerUpdate)->Arg(64)->Arg(512);
} // namespace

BENCHMARK_MAIN();
