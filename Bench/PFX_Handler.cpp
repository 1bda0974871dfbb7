// The particle system's handler and registry: a frame of churn at 1024 live effects (100 destroyed,
// a render pass removing them, 100 made) against the same churn through std::map in this binary;
// 10^5 effect-template lookups among 1024 (the tree is the registry's own: the effect store holds
// 512, so the lookups use the particle store's 1024); and 10^7 3D noise values.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "Bench/Bench_HeapCount.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"

namespace
{
constexpr u32 kuLive = 1024, kuChurn = 100, kuLookups = 100000, kuNoise = 10000000;

// The engine side: 1024 live effects; each frame the 100 oldest ids are destroyed, a normal pass
// removes them and 100 new effects take their slots.
void BM_Handler_Churn(benchmark::State& rxState)
{
	Kelvo_PFX_System::Initialise();
	// The "Render.Enable.PFX" switch as the renderer's start-up leaves it: off, a pass removes nothing.
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = true;
	std::vector<unsigned int> auIDs;
	for (u32 i = 0; i < kuLive; ++i)
		auIDs.push_back((new Kelvo_PFX_Effect)->m_uEffectID);
	size_t uOldest = 0;
	auto Frame = [&]
	{
		for (u32 i = 0; i < kuChurn; ++i)
			Kelvo_PFX_System::s_xHandler.DestroyEffect(auIDs[(uOldest + i) % kuLive]);
		Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL);
		for (u32 i = 0; i < kuChurn; ++i)
			auIDs[(uOldest + i) % kuLive] = (new Kelvo_PFX_Effect)->m_uEffectID;
		uOldest = (uOldest + kuChurn) % kuLive;
		benchmark::DoNotOptimize(Kelvo_PFX_System::s_xHandler.m_uNumEffects);
	};
	// The heap's allocations a frame: the 100 effects made and their 100 tree nodes.
	const u64 uStart = g_uAllocations;
	for (int f = 0; f < 100; ++f)
		Frame();
	rxState.counters["allocs_per_frame"] = f64(g_uAllocations - uStart) / 100.0;
	for (auto _ : rxState)
		Frame();
	// Every frame must have removed its 100 and taken 100 new ones.
	if (Kelvo_PFX_System::s_xHandler.m_uNumEffects != kuLive || Kelvo_PFX_System::s_xHandler.m_xEffectTree.m_iNumberOfNodes != s32(kuLive))
		rxState.SkipWithError("the handler does not hold 1024 live effects");
	Kelvo_PFX_System::Shutdown();
}
BENCHMARK(BM_Handler_Churn)->Unit(benchmark::kMicrosecond);

// The same churn kept in a std::map from id to effect (the effects made and deleted the same way).
class Plain
{
public:
	virtual ~Plain() = default;
	virtual void Render() {}
	int m_iState = 0;
};

void BM_StdMap_Churn(benchmark::State& rxState)
{
	std::map<unsigned int, std::unique_ptr<Plain>> xEffects;
	std::vector<unsigned int> auIDs;
	unsigned int uNext = 1;
	for (u32 i = 0; i < kuLive; ++i)
	{
		auIDs.push_back(uNext);
		xEffects[uNext++] = std::make_unique<Plain>();
	}
	size_t uOldest = 0;
	for (auto _ : rxState)
	{
		for (u32 i = 0; i < kuChurn; ++i)
			xEffects[auIDs[(uOldest + i) % kuLive]]->m_iState = 3;
		for (auto it = xEffects.begin(); it != xEffects.end();)
		{
			if (it->second->m_iState == 3)
				it = xEffects.erase(it);
			else
			{
				it->second->Render();
				++it;
			}
		}
		for (u32 i = 0; i < kuChurn; ++i)
		{
			auIDs[(uOldest + i) % kuLive] = uNext;
			xEffects[uNext++] = std::make_unique<Plain>();
		}
		uOldest = (uOldest + kuChurn) % kuLive;
		benchmark::DoNotOptimize(xEffects.size());
	}
}
BENCHMARK(BM_StdMap_Churn)->Unit(benchmark::kMicrosecond);

void BM_Template_Lookups(benchmark::State& rxState)
{
	Kelvo_PFX_System::Initialise();
	for (u32 i = 0; i < Kelvo_PFX_System::kuMaxParticleTemplates; ++i)
		Kelvo_PFX_System::AddParticleTemplate(0x9E3779B9u * (i + 1), new Kelvo_PFX_Particle_Template);
	for (auto _ : rxState)
	{
		u32 uFound = 0;
		for (u32 i = 0; i < kuLookups; ++i)
			uFound += Kelvo_PFX_System::GetParticleTempByHash(0x9E3779B9u * (i % 1024 + 1)) != nullptr;
		benchmark::DoNotOptimize(uFound);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuLookups);
	Kelvo_PFX_System::Shutdown();
}
BENCHMARK(BM_Template_Lookups)->Unit(benchmark::kMicrosecond);

void BM_Noise3D(benchmark::State& rxState)
{
	Kelvo_PerlinNoise_System::Initialise();
	for (auto _ : rxState)
	{
		f32 fSum = 0.0f;
		for (u32 i = 0; i < kuNoise; ++i)
			fSum += Kelvo_PerlinNoise_System::GetNoise(Kelvo_Vector_3(f32(i) * 0.013f, f32(i & 255) * 0.07f, 1.5f));
		benchmark::DoNotOptimize(fSum);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuNoise);
}
BENCHMARK(BM_Noise3D)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
