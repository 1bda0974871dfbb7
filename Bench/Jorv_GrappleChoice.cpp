// The second character's grapple choice, once per frame, in microseconds per frame: the demo disc's
// playable level started as the state machine starts it, the second character 2 m beside the first
// player (on his side away from the enemies, so that no sight line starts inside a body) facing +Z,
// and 16 grapple attractors spread 8 to 26 m ahead of him within 40 degrees of his facing, so that
// the cache holds 16 and both end nodes of each pass the range and facing tests (32 sight tests a
// frame). The cache is filled before the loop; a frame is the choice alone, as while he stands. The
// sight tests run against the demo level's static world, or against an emptied one, where every line
// is clear at once. Each case reports the sight tests cast per frame and the point chosen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"

namespace
{
using namespace Bench_GameLevel;
constexpr u32 kuJorvGuid = 41000;
constexpr u32 kuFirstAttractor = 500;
constexpr int kiAttractors = 16;

struct Scene
{
	explicit Scene(bool bEmptyWorld)
	{
		StartUp();
		StartLevel(1);
		const Vand_ClientEntity_Player* pxFirst = Vand_ClientEntity_Player::FindPlayer(2000);
		if (!pxFirst)
			return;
		const Kelvo_Vector_3 xAt = pxFirst->GetCurrentPosition() + Kelvo_Vector_3(-2.0f, 0.0f, 0.0f);
		m_pxJorv = std::make_unique<Vand_ClientEntity_Jorv>(kuJorvGuid);
		m_pxJorv->TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		for (int i = 0; i < kiAttractors; ++i)
		{
			// Pairs of nodes 1 m apart, spread across 40 degrees either side and 8 to 26 m out.
			const f32 fAngle = -0.7f + 1.4f * f32(i) / f32(kiAttractors - 1);
			const f32 fDistance = 8.0f + 18.0f * f32((i * 7) % kiAttractors) / f32(kiAttractors - 1);
			const Kelvo_Vector_3 xNode = xAt + Kelvo_Vector_3(std::sin(fAngle) * fDistance, -4.0f, std::cos(fAngle) * fDistance);
			m_axAttractors.push_back(Tool_AttractorBuilder::Make(kuFirstAttractor + u32(i), Vand_ClientEntity_Jorv::kuGrappleAttractorType,
																 xNode, xNode + Kelvo_Vector_3(0.0f, -1.0f, 0.0f), 0.5f));
		}
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors.data(), u32(m_axAttractors.size()));
		if (bEmptyWorld)
			Kelvo_Physics_Environment::Reset();
		m_pxJorv->UpdateGrappleAttractors(); // fills the cache
	}
	~Scene()
	{
		if (Kelvo_Attractor_System::s_pxInstance)
			Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(nullptr, 0);
		m_pxJorv.reset();
		EndLevel();
	}
	std::unique_ptr<Vand_ClientEntity_Jorv> m_pxJorv;
	std::vector<Kelvo_Attractor_Compiled> m_axAttractors;
};

// Argument: 1 for the demo level's static world, 0 for the emptied one.
void BM_Jorv_GrappleChoice(benchmark::State& rxState)
{
	Scene xScene(rxState.range(0) == 0);
	if (!xScene.m_pxJorv)
		return rxState.SkipWithError("no player on the level");
	Vand_ClientEntity_Jorv& rxJorv = *xScene.m_pxJorv;
	if (rxJorv.m_uNumGrappleAttractors != kiAttractors)
		return rxState.SkipWithError("the cache does not hold the 16 attractors");
	const u32 uTestsBefore = Kelvo_LOS::s_uLOSTestCount;
	for (auto _ : rxState)
	{
		rxJorv.UpdateGrappleAttractors();
		benchmark::DoNotOptimize(rxJorv.m_uBestGrappleAttractorID);
	}
	rxState.counters["cached"] = rxJorv.m_uNumGrappleAttractors;
	rxState.counters["sight_tests_per_frame"] = double(Kelvo_LOS::s_uLOSTestCount - uTestsBefore) / double(rxState.iterations());
	rxState.counters["chosen"] = rxJorv.m_uBestGrappleAttractorID;
}
BENCHMARK(BM_Jorv_GrappleChoice)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
